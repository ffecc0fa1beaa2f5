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
