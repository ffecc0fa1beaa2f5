#!/usr/bin/env bash
# A damaged disc in the drive: a few unreadable sectors are heard as silence in their place and
# the play goes on, with a bounded number of retries; a drive whose reads jitter still plays one
# unbroken copy of the disc's sound; a long unreadable stretch ends the play quietly.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"

# Plays the disc in the drive from its start for $1 seconds into the recording $2.
play_from_start() {
    start_player_on_drive
    click_on play
    record "$1" "$2" "$1"
}

# Sectors 600-611, eight seconds into the first track. A drive fails a whole read that touches
# a bad sector, so good sectors beside the scratch are lost with it: the sectors of the read
# that failed before it (paranoia reads 25 at a time), and after it the rest of the stride the
# player skips over a bad stretch in; together well under 2 s (150 sectors).
vdrive_set "disc $DISC/demo.cue" "unreadable 600 12"
play_from_start 12 "$E2E_TMP/scratch.raw"
read -r from sectors < <(python3 "$E2E_TOOLS/pcm.py" match "$E2E_TMP/scratch.raw" \
                         "$DISC/demo.bin" 600 12 60) ||
    fail "the sound around the unreadable sectors is not the disc's with silence in their place"
[ "$from" -lt 600 ] && [ $((from + sectors)) -gt 612 ] || fail "the recording did not span the scratch"
# Every read that fails on the scratch is answered MEDIUM ERROR (3/11/00). Paranoia retries a
# few times, from a few starting points; what matters is that it stops.
retries=$(grep -c ' -> CHECK 3/11/00' "$RIZUR_VDRIVE_LOG" || true)
echo "ok: unreadable sectors are silence in their place; $retries reads failed on them"
[ "$retries" -le $((12 * 25)) ] || fail "$retries failed reads on 12 sectors: the retries are not bounded"
quit_player

vdrive_set "disc $DISC/demo.cue" "jitter 4"
play_from_start 6 "$E2E_TMP/jitter.raw"
python3 "$E2E_TOOLS/pcm.py" match "$E2E_TMP/jitter.raw" "$DISC/demo.bin" >/dev/null ||
    fail "the jittering drive's sound is not one unbroken copy of the disc's"
echo "ok: a jittering drive plays one unbroken copy of the disc"
quit_player

# From 3 s into the first track to the end of the disc.
vdrive_set "disc $DISC/demo.cue" "unreadable 225 100000"
play_from_start 6 "$E2E_TMP/long.raw"
sleep 1
ended=$(display_shot)
record 1.5 "$E2E_TMP/after.raw"
is_silent "$E2E_TMP/after.raw" || fail "sound after the play over the long scratch ended"
[ "$(display_shot)" = "$ended" ] || fail "the display moves after the play ended"
window_exists "$FAILURE_BOX" && fail "a box for the long scratch"
echo "ok: a long unreadable stretch ends the play quietly"
quit_player
