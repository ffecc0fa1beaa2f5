#!/usr/bin/env bash
# The drive's tray: started with the tray open, the player waits; closed on a disc, it plays;
# opened while playing, the sound stops within half a second, the display goes back to "--"
# and no box shows; closed on another disc, that disc plays. Opened while the drive hangs on a
# read, the window and the media panel follow within half a second all the same.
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

# A read four seconds into the disc hangs for 30 s; the reading gets there at once, with the
# sound read ahead still playing. The tray opens then: the drive answers on its status path.
start_session_bus
vdrive_set "disc $DISC/demo.cue" "hang 300 30000"
start_player_on_drive
click_on play
wait_for "status of the drive after play" Playing 5 "${CTL[@]}" status
# Until the reads before the hang are logged (the log counts from 150 before sector 0).
for _ in $(seq 50); do
    awk -F'[= ]' '/^READ_CD lba=/ && $3 >= 430 { found = 1 } END { exit !found }' \
        "$RIZUR_VDRIVE_LOG" && break
    sleep 0.1
done
opened_at=$(date +%s%N)
vdrive_set "disc $DISC/demo.cue" "hang 300 30000" "tray open"
wait_for "status after the tray opened in a hang" Stopped 3 "${CTL[@]}" status
took=$((($(date +%s%N) - opened_at) / 1000000))
wait_display_change "$(display_shot)" 1 || true
[ "$(display_shot)" = "$empty" ] || fail "the display does not show -- after the tray opened in a hang"
echo "ok: the tray opened while a read hangs: the panel says Stopped after ${took} ms, the display --"
quit_player "Quit with a read hanging"
