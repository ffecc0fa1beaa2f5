#!/usr/bin/env bash
# A disc that cannot be opened: the start-up failure box shows, the player window never does,
# and after OK the program ends with exit code 1.
source "$(dirname "$0")/lib.sh"
player=$1
start_display

check_failed_start() {
    "$player" "$@" >"$E2E_TMP/player.log" 2>&1 &
    PLAYER_PID=$!
    local box
    box=$(wait_window "$STARTUP_BOX" 15) || fail "no start-up failure box for: $*"
    window_exists "$PLAYER_WINDOW" && fail "the player window showed behind the failure box"
    press "$box" Return
    expect_end "failed start for: $*" 1
    echo "ok: failed start for: ${*:-(default drive)}"
}

check_failed_start "$E2E_TMP/no-such-disc.cue"
if ! has_drive; then
    check_failed_start   # no drive on this machine
fi

# A binary without its program beside it (a broken install) says what is missing and ends with
# exit code 1, without a window.
mkdir -p "$E2E_TMP/alone"
cp "$player" "$E2E_TMP/alone/"
rc=0
"$E2E_TMP/alone/$(basename "$player")" --version >"$E2E_TMP/alone.log" 2>&1 || rc=$?
[ "$rc" = 1 ] || fail "a binary without its program ended with $rc"
grep -q "rizur-player.so was not found beside the binary" "$E2E_TMP/alone.log" ||
    fail "a binary without its program said: $(cat "$E2E_TMP/alone.log")"
echo "ok: a binary without its program says so and ends with exit code 1"
