#!/usr/bin/env bash
# The first and last audio tracks of discs that hold data too, on the virtual drive and as
# images: a CD-Extra (the demo disc: three audio tracks, then a data session) and a mixed-mode
# disc (a data track, then audio). PLAY from the start plays the first audio track, PREV in its
# first second plays it again, and NEXT on the last audio track plays that track again: the
# player never lands on a data track.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"
BIN="$DISC/demo.bin"
MIXED=$(write_mixed_mode_disc "$E2E_TMP" "$BIN")

# check_edges NAME FIRST LAST START-COMMAND...: FIRST and LAST are the sectors where the first
# and last audio tracks start.
check_edges() {
    local name=$1 first=$2 last=$3
    shift 3
    "$@"
    click_on play
    sleep 0.5
    record 2 "$E2E_TMP/play.raw" 2
    expect_sound_from "$E2E_TMP/play.raw" "$BIN" "$first" 3 "$name: PLAY plays the first audio track"

    click_on stop
    click_on play
    sleep 0.3
    click_on prev
    sleep 0.5
    record 2 "$E2E_TMP/prev.raw" 2
    expect_sound_from "$E2E_TMP/prev.raw" "$BIN" "$first" 2 "$name: PREV at its start plays it again"

    for _ in 1 2 3; do
        click_on next
        sleep 2
    done
    click_on next  # now on the last audio track
    sleep 0.5
    record 2 "$E2E_TMP/next.raw" 2
    expect_sound_from "$E2E_TMP/next.raw" "$BIN" "$last" 2 "$name: NEXT on the last audio track plays it again"

    quit_player "$name: Quit"
}

track2=$((17 * 75 + 30))
track3=$((34 * 75 + 30))
vdrive_set "disc $DISC/demo.cue"
check_edges "CD-Extra in the drive" 0 "$track3" start_player_on_drive
check_edges "CD-Extra image" 0 "$track3" start_player "$DISC/demo.cue"
vdrive_set "disc $MIXED"
check_edges "mixed-mode disc in the drive" "$track2" "$track3" start_player_on_drive
check_edges "mixed-mode image" "$track2" "$track3" start_player "$MIXED"
