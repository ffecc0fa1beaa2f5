#!/usr/bin/env bash
# The default drive with no disc: the window opens and shows "--" and "--:--", every button
# does nothing visible (no box, no crash), a disc put in is noticed and played bit-exact, the
# drive is set to a steady audio speed, and Quit ends the player.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"

# What the display shows for the demo disc standing at its start, from its image.
start_player "$DISC/demo.cue"
disc_at_start=$(display_shot)
click_on quit
wait_exit "$PLAYER_PID" 10

start_player_on_drive
empty=$(display_shot)
[ "$empty" != "$disc_at_start" ] || fail "the empty drive shows a disc"
for control in play paws stop prev next play; do
    click_on "$control"
    sleep 0.3
done
sleep 1.2
window_exists "$FAILURE_BOX" && fail "a box for a button pressed on an empty drive"
kill -0 "$PLAYER_PID" || fail "the player ended on an empty drive"
[ "$(display_shot)" = "$empty" ] || fail "the display of an empty drive changed"
echo "ok: an empty drive shows -- --:-- and the buttons do nothing"

put_in=$(date +%s%N)
vdrive_set "disc $DISC/demo.cue"
wait_display_change "$empty" 3 || fail "the disc put in was not noticed"
shown=$((($(date +%s%N) - put_in) / 1000000))
[ "$(display_shot)" = "$disc_at_start" ] || fail "the disc put in does not show 01 00:00"
# Noticed within 1.5 s, shown at the next of the display's once-a-second refreshes.
[ "$shown" -le 2500 ] || fail "the disc put in showed after ${shown} ms"
echo "ok: the disc put in is noticed and shows 01 00:00 after ${shown} ms"

click_on play
sleep 0.5
record 2 "$E2E_TMP/play.raw" 2
expect_sound_from "$E2E_TMP/play.raw" "$DISC/demo.bin" 0 4 "PLAY plays the disc bit-exact from its start"

grep -E '^(CDROM_SELECT_SPEED speed=4|SET_CD_SPEED read=70[56]) ' "$RIZUR_VDRIVE_LOG" >/dev/null ||
    fail "the drive was not set to 4x: $(grep -E 'SPEED' "$RIZUR_VDRIVE_LOG" | sort | uniq -c)"
echo "ok: the drive reads at 4x"

quit_player
