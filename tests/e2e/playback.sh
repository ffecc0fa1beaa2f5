#!/usr/bin/env bash
# Playback of the demo disc through a private sound server: what comes out of the server is
# the image's own PCM, and the display follows PLAY, PAWS, STOP, NEXT and PREV. Then a disc
# whose every frame holds its own place, paused and resumed ten times: every frame is heard
# once, in order.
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

# A counting disc (tools/counting.py), recorded while it is paused and resumed ten times. The
# steps wait on the media panel: the server's monitor hands the recording its sound seconds late.
COUNT="$E2E_TOOLS/counting.py"
python3 "$COUNT" write "$E2E_TMP/count.bin" 30
printf 'FILE "count.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' >"$E2E_TMP/count.cue"
start_session_bus
start_player "$E2E_TMP/count.cue"
parec -d nul.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=20 \
    >"$E2E_TMP/count.raw" &
RECORDER=$!
E2E_PIDS+=($RECORDER)
position() { mpris_prop .Player Position | awk '{ print $2 }'; }
# played_past US: waits until the panel's position is past US microseconds.
played_past() {
    for _ in $(seq 100); do
        [ "$(position)" -gt "$1" ] && return 0
        sleep 0.02
    done
    fail "the position did not pass $1 us"
}
click_on play
for round in $(seq 10); do
    # A stretch of sound a round, of a different length each time.
    played_past $(($(position) + 100000 + round * 25000))
    # Apart on the button, as two clicks at one spot may make a double click.
    click 90 196
    wait_for "round $round: PAWS" Paused 5 "${CTL[@]}" status
    click 102 204
    wait_for "round $round: PAWS again" Playing 5 "${CTL[@]}" status
done
played_past $(($(position) + 100000))
quit_player "Quit on the counting disc"
# The recording holds all that was played once it has gone silent after it.
for _ in $(seq 100); do
    [ "$(python3 "$COUNT" last "$E2E_TMP/count.raw")" = -1 ] && [ -s "$E2E_TMP/count.raw" ] && break
    sleep 0.1
done
kill "$RECORDER"
# The null sink's own taking back of sound at a cork moves what its monitor hears by a few frames
# (at most a quarter of a millisecond seen): a slack of 32 frames a break, where a pause that
# counts what the server holds from its reports is off by hundreds.
python3 "$COUNT" check "$E2E_TMP/count.raw" 32 >"$E2E_TMP/count.log" ||
    { cat "$E2E_TMP/count.log" >&2; fail "paused and resumed ten times: frames heard twice or missing"; }
echo "ok: paused and resumed ten times, every frame heard once ($(tail -1 "$E2E_TMP/count.log"))"
