#!/usr/bin/env bash
# The drive's tray: started with the tray open, the player waits; closed on a disc, it plays;
# opened while playing, the sound stops within half a second, the display goes back to "--"
# and no box shows; closed on another disc, that disc plays.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"
MIXED=$(write_mixed_mode_disc "$E2E_TMP" "$DISC/demo.bin")

vdrive_set "disc $DISC/demo.cue" "tray open"
start_player_on_drive
empty=$(display_shot)
sleep 1
[ "$(display_shot)" = "$empty" ] || fail "the display of an open tray changed"
vdrive_set "disc $DISC/demo.cue"
wait_display_change "$empty" 3 || fail "the tray closed on a disc was not noticed"
echo "ok: started with the tray open, the player takes the disc the tray closes on"

click_on play
sleep 0.5
record 2 "$E2E_TMP/play.raw" 2
sector_of "$E2E_TMP/play.raw" "$DISC/demo.bin" >/dev/null || fail "no disc sound before the tray opens"

parec -d nul.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=20 \
    >"$E2E_TMP/tray.raw" &
recorder=$!
recording_since=$(date +%s.%N)
sleep 0.5
opened_at=$(date +%s.%N)
vdrive_set "disc $DISC/demo.cue" "tray open"
sleep 1.5
kill "$recorder"
wait "$recorder" 2>/dev/null || true
ends=$(python3 "$E2E_TOOLS/pcm.py" sound_ends "$E2E_TMP/tray.raw")
late=$(awk -v e="$ends" -v o="$opened_at" -v r="$recording_since" 'BEGIN { print e - (o - r) }')
awk -v l="$late" 'BEGIN { exit !(l <= 0.5) }' || fail "the sound went on ${late}s after the tray opened"
echo "ok: the sound stops ${late}s after the tray opens"
sleep 1
[ "$(display_shot)" = "$empty" ] || fail "the display does not go back to -- after the tray opened"
window_exists "$FAILURE_BOX" && fail "a box after the tray opened"
echo "ok: the display shows -- again, and no box"

vdrive_set "disc $MIXED"
wait_display_change "$empty" 3 || fail "the other disc was not noticed"
click_on play
sleep 0.5
record 2 "$E2E_TMP/other.raw" 2
expect_sound_from "$E2E_TMP/other.raw" "$DISC/demo.bin" $((17 * 75 + 30)) 4 \
    "another disc put in plays from its first audio track"

quit_player
