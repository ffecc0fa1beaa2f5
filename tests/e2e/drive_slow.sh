#!/usr/bin/env bash
# A drive whose every read takes two seconds: the window opens at once, follows every click
# while the drive is busy, and Quit ends the player within a second instead of waiting for the
# read in progress.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"

# What the display shows at the start of tracks 1 and 2, from the image.
start_player "$DISC/demo.cue"
track1=$(display_shot)
click_on next
sleep 1.2
track2=$(display_shot)
click_on quit
wait_exit "$PLAYER_PID" 10

vdrive_set "disc $DISC/demo.cue" "slow 2000"
start_player_on_drive
[ "$(display_shot)" = "$track1" ] || fail "the slow drive's disc does not show 01 00:00"
echo "ok: the window opens on a slow drive without waiting for a read"

click_on play
sleep 2.5  # a read is logged when it ends; the next is in progress by then
grep -q '^READ_CD ' "$RIZUR_VDRIVE_LOG" || fail "PLAY did not start reading the drive"
click_on stop
click_on next
sleep 1.2
[ "$(display_shot)" = "$track2" ] || fail "the display does not follow STOP and NEXT while the drive reads"
click_on prev
sleep 1.2
[ "$(display_shot)" = "$track1" ] || fail "the display does not follow PREV while the drive reads"
echo "ok: the window follows STOP, NEXT and PREV while a read is in progress"

click_on play
sleep 0.5
quit_at=$(date +%s%N)
click_on quit
for _ in $(seq 30); do
    kill -0 "$PLAYER_PID" 2>/dev/null || break
    sleep 0.05
done
took=$((($(date +%s%N) - quit_at) / 1000000))
expect_end "Quit"
[ "$took" -le 1000 ] || fail "Quit took ${took} ms with a read in progress"
echo "ok: Quit ends the player in ${took} ms while a read is in progress"
