#!/usr/bin/env bash
# Playback of the demo disc through a private sound server: what comes out of the server is
# the image's own PCM, and the display follows PLAY, PAWS, STOP, NEXT and PREV.
source "$(dirname "$0")/lib.sh"
start_demo_disc_test "$1"

# Checks that the recording $1 comes from track $2, at most $3 seconds after that track's start.
expect_track() { expect_sound_from "$1" "$BIN" "${START[$2 - 1]}" "$3" "$4"; }

stopped_track=$(label_shot track)
stopped_time=$(label_shot time)
record 1 "$E2E_TMP/idle.raw"
is_silent "$E2E_TMP/idle.raw" || fail "sound before PLAY"

click_on play
sleep 0.5
record 2 "$E2E_TMP/play.raw" 2
expect_track "$E2E_TMP/play.raw" 1 4 "PLAY plays track 1 from its start"
[ "$(label_shot track)" = "$stopped_track" ] || fail "the track number changed on track 1"
[ "$(label_shot time)" != "$stopped_time" ] || fail "the time display stands still while playing"
track1=$(label_shot track)
played_to=$LAST_SECTOR

click_on paws
sleep 0.7
paused_time=$(label_shot time)
record 2 "$E2E_TMP/paused.raw"
is_silent "$E2E_TMP/paused.raw" || fail "sound while paused"
[ "$(label_shot time)" = "$paused_time" ] || fail "the time display moved while paused"
echo "ok: PAWS silences the disc and holds the display"

click_on paws
sleep 0.5
record 2 "$E2E_TMP/resumed.raw" 2
expect_track "$E2E_TMP/resumed.raw" 1 15 "PAWS again resumes track 1"
# From the first recording to the second, about 2.5 s were played; a restart would go back.
[ "$LAST_SECTOR" -gt "$played_to" ] && [ "$LAST_SECTOR" -le $((played_to + 8 * 75)) ] ||
    fail "resumed at sector $LAST_SECTOR, not where the pause left off (after $played_to)"

click_on stop
sleep 1.5
record 1.5 "$E2E_TMP/stopped.raw"
is_silent "$E2E_TMP/stopped.raw" || fail "sound after STOP"
[ "$(label_shot track)" = "$stopped_track" ] && [ "$(label_shot time)" = "$stopped_time" ] ||
    fail "the display does not show the start of the disc after STOP"
echo "ok: STOP silences the disc and the display returns to its start"

click_on play
sleep 0.5
click_on next
sleep 1.5
record 2 "$E2E_TMP/next.raw" 2
expect_track "$E2E_TMP/next.raw" 2 3 "NEXT plays track 2 from its start"
track2=$(label_shot track)
[ "$track2" != "$track1" ] || fail "the track number did not change after NEXT"

sleep 1
click_on prev
sleep 0.5
record 1.5 "$E2E_TMP/prev-same.raw" 1.5
expect_track "$E2E_TMP/prev-same.raw" 2 1 "PREV later in track 2 goes back to its start"

# Two quick clicks, so the second lands within the first second of track 2. They are apart
# on the icon: at one spot, the second would be a double click, which is not a click.
click 204 188
click 226 212
sleep 1.5
record 2 "$E2E_TMP/prev.raw" 2
expect_track "$E2E_TMP/prev.raw" 1 3 "PREV at the start of track 2 plays track 1"
[ "$(label_shot track)" = "$track1" ] || fail "the track number did not return to 01"

quit_player
