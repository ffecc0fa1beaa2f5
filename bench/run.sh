#!/usr/bin/env bash
# Runs every benchmark of the player side by side with its yardstick, on a private X server and
# a private sound server with a null sink, and prints one table of medians, ratios and goals.
#
# Usage: bench/run.sh [--build DIR] [--no-build] [--quick] [--runs N] [--cpu-runs N]
#                     [--play-seconds S] [--startup]
#   --build DIR       build folder with the player and the bench tools (default: build/);
#                     the tools are built there first (target rizur-bench)
#   --no-build        measure what is in the build folder as it is
#   --quick           a fast look: 3 runs, 1 CPU run of 10 s, fewer stall rounds
#   --runs N          start-up, memory and stall repetitions (default 7)
#   --cpu-runs N      repetitions of the playing-CPU comparison (default 2)
#   --play-seconds S  how long each player plays in the CPU comparison (default 60)
#   --startup         only the start-up and memory figures, with the player's start in steps
#   --titles          only the disc lookup's figures (GUI stall during a lookup, memory with an
#                     https service address)
# Exit code: 0 when every goal is met, 1 when one is missed or a measurement failed (the
# reason is on stderr), 2 for a usage or build error.

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$REPO/build"
RUNS=7
CPU_RUNS=2
PLAY_SECONDS=60
STALL_ROUNDS=20
CLICK_RUNS=5
BUILD_FIRST=1
STARTUP_ONLY=0
TITLES_ONLY=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build) BUILD=$(cd "$2" && pwd); shift ;;
        --no-build) BUILD_FIRST=0 ;;
        --quick) RUNS=3; CPU_RUNS=1; PLAY_SECONDS=10; STALL_ROUNDS=8; CLICK_RUNS=1 ;;
        --runs) RUNS=$2; shift ;;
        --cpu-runs) CPU_RUNS=$2; shift ;;
        --play-seconds) PLAY_SECONDS=$2; shift ;;
        --startup) STARTUP_ONLY=1 ;;
        --titles) TITLES_ONLY=1 ;;
        *) echo "usage: bench/run.sh [--build DIR] [--no-build] [--quick] [--runs N]" \
                "[--cpu-runs N] [--play-seconds S] [--startup] [--titles]" >&2; exit 2 ;;
    esac
    shift
done

# The session bus and the timer, beyond what the tests need.
for p in dbus-daemon; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$p" >/dev/null ||
            { echo "cannot install $p" >&2; exit 2; }
    fi
done

if [ "$BUILD_FIRST" = 1 ]; then
    cmake --build "$BUILD" --target rizur-bench rizur_vdrive -j2 >/dev/null ||
        { echo "build failed" >&2; exit 2; }
fi
for tool in rizur-player bench/bench-first-paint bench/bench-bare-window bench/bench-text-window \
            bench/bench-tick-window bench/bench-gui-stall tests/vdrive/librizur_vdrive.so \
            bench/bench-display bench/bench-click-to-sound bench/bench-flac-sheet; do
    [ -x "$BUILD/$tool" ] || { echo "missing $BUILD/$tool" >&2; exit 2; }
done
DEMO="$BUILD/demo-disc/demo.cue"

# No window manager: the window opens exactly where it asks, so the PLAY click lands.
export E2E_NO_WM=1
# shellcheck source=../tests/e2e/lib.sh
source "$REPO/tests/e2e/lib.sh"
source "$REPO/bench/lib-bench.sh"
source "$REPO/bench/lib-bench-titles.sh"
start_display
start_sound
# A desktop session has a message bus. Without one, every program that shows text asks for one
# to be launched (a fork and a search of PATH), a cost no user's session has; the bare window
# shows no text and would be spared it.
start_session_bus

echo "Rizur Player benchmarks: $(date -u '+%Y-%m-%d %H:%M UTC'), build $BUILD," \
     "$RUNS runs, $CPU_RUNS x ${PLAY_SECONDS}s of playing" >&2

if [ "$TITLES_ONLY" = 1 ]; then
    measure_lookup_stall "$RUNS"
    measure_titles_memory "$RUNS"
    print_titles_table
    exit
fi
measure_startup "$RUNS"
measure_flac_startup "$RUNS"
if [ "$STARTUP_ONLY" = 1 ]; then
    print_startup_table
    exit
fi
measure_playing_cpu "$CPU_RUNS" "$PLAY_SECONDS"
measure_peers "$CPU_RUNS" "$PLAY_SECONDS"
measure_click_to_sound "$CLICK_RUNS"
measure_first_sound "$CLICK_RUNS"
measure_gui_stall "$RUNS" "$STALL_ROUNDS"
measure_gui_stall_slow_drive "$RUNS" "$STALL_ROUNDS"
measure_lookup_stall "$RUNS"
measure_titles_memory "$RUNS"
measure_scratch_stall
measure_radial_scratch
measure_display

print_table
