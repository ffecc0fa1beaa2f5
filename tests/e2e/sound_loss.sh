#!/usr/bin/env bash
# The sound server goes away while the demo disc plays: the player says so once, in the
# handler failure box with the sound system's reason, keeps the place where the sound stopped,
# and plays on from there once a server is back. With no server at all, PLAY says the same.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
start_display
start_sound
start_player "$DISC/demo.cue"
at_start=$(label_shot time)

# Waits for the one failure box, checks that it is alone, and closes it.
expect_one_box() {
    local box
    box=$(wait_window "$FAILURE_BOX" 10) || fail "no failure box after $1"
    sleep 1
    [ "$(count_windows "$FAILURE_BOX")" = 1 ] || fail "more than one failure box after $1"
    press "$box" Return
    sleep 0.5
    window_exists "$FAILURE_BOX" && fail "the failure box stayed after OK"
    echo "ok: one failure box after $1"
}

click_on play
# Long enough that more than two seconds have been heard even when the output was slow to
# open on a busy machine.
sleep 5
kill "$SOUND_PID"
wait "$SOUND_PID" 2>/dev/null || true
expect_one_box "the sound server went away"
sleep 1.2
[ "$(label_shot time)" != "$at_start" ] || fail "the display went back to the start of the disc"
echo "ok: the display keeps the place where the sound stopped"

start_sound
click_on play
sleep 0.5
record 2 "$E2E_TMP/resumed.raw" 2
sector=$(sector_of "$E2E_TMP/resumed.raw" "$DISC/demo.bin") || fail "no disc sound after PLAY"
[ "$sector" -ge $((2 * 75)) ] || fail "PLAY started over at sector $sector"
echo "ok: PLAY goes on where the sound stopped (sector $sector)"
window_exists "$FAILURE_BOX" && fail "a failure box while the sound plays"

kill "$SOUND_PID"
wait "$SOUND_PID" 2>/dev/null || true
expect_one_box "the sound server went away a second time"
click_on play
expect_one_box "PLAY with no sound server"

quit_player
