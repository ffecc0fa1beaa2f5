#!/usr/bin/env bash
# The command line and the display: --help and --version answer on standard output without a
# window (no display is even needed); an unknown option is a usage error (exit code 2); with no
# display at all, or one that refuses the connection, the player says so in one line and ends
# with exit code 1; a disc image whose name begins with "-" opens after "--" or as "./-name".
source "$(dirname "$0")/lib.sh"
PLAYER=$(realpath "$1")
DISC="$(dirname "$PLAYER")/demo-disc"

# run_without_display EXPECTED_RC ARGUMENTS...: runs the player with no display in reach and
# keeps its standard output and error apart.
run_without_display() {
    local expected=$1 rc=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
    [ "$rc" = "$expected" ] || fail "exit code $rc, expected $expected, for: ${*:2}"
}

run_without_display 0 "$PLAYER" --help
grep -q '^Usage: rizur-player \[--offline\] \[--no-deemphasis\] \[DRIVE-OR-IMAGE\]$' "$E2E_TMP/out" ||
    fail "--help printed no usage"
grep -q 'Without it the player opens the default CD drive' "$E2E_TMP/out" ||
    fail "--help does not say what happens without an argument"
[ -s "$E2E_TMP/err" ] && fail "--help wrote to standard error: $(cat "$E2E_TMP/err")"
echo "ok: --help prints the usage on standard output"

run_without_display 0 "$PLAYER" --version
grep -qx 'rizur-player [0-9.]*' "$E2E_TMP/out" || fail "--version printed: $(cat "$E2E_TMP/out")"
echo "ok: --version prints $(cat "$E2E_TMP/out")"

# Options meant for the toolkit (another platform plugin could serve the window on a network
# port) are refused like any other unknown option.
for option in -platform --fullscreen -; do
    run_without_display 2 "$PLAYER" "$option" vnc:port=5977
    grep -q "^rizur-player: unknown option '$option'$" "$E2E_TMP/err" ||
        fail "$option: stderr says: $(cat "$E2E_TMP/err")"
    [ -s "$E2E_TMP/out" ] && fail "$option: a usage error wrote to standard output"
done
echo "ok: unknown options are usage errors with exit code 2"

run_without_display 1 "$PLAYER" "$DISC/demo.cue"
[ "$(wc -l <"$E2E_TMP/err")" = 1 ] || fail "no display: stderr has more than one line: $(cat "$E2E_TMP/err")"
grep -q 'no display' "$E2E_TMP/err" || fail "no display: stderr says: $(cat "$E2E_TMP/err")"
run_without_display 1 DISPLAY=:239 "$PLAYER" "$DISC/demo.cue"
grep -qx 'rizur-player: the window could not be opened on the display ":239"' "$E2E_TMP/err" ||
    fail "a display that refuses: stderr says: $(cat "$E2E_TMP/err")"
ls "$E2E_TMP"/core* 2>/dev/null && fail "a core dump was left"
echo "ok: without a display, one line on stderr and exit code 1"

# A disc image named like an option.
start_display
mkdir "$E2E_TMP/discs"
ln -s "$(realpath "$DISC/demo.bin")" "$E2E_TMP/discs/demo.bin"
cp "$DISC/demo.cue" "$E2E_TMP/discs/-disc.cue"
cd "$E2E_TMP/discs"
for arguments in "-- -disc.cue" "./-disc.cue"; do
    # shellcheck disable=SC2086  # the two words are meant to be split
    start_player $arguments
    window_exists "$STARTUP_BOX" && fail "$arguments: the image did not open"
    press "$WIN" alt+F4
    expect_end "$arguments: alt+F4"
    echo "ok: $arguments opens the image"
done
