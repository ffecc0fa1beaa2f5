#!/usr/bin/env bash
# Pre-emphasis: a disc whose first track is flagged (a chord of steady tones) and whose second
# is not (noise), as a cue sheet, a cdrdao TOC file and in the virtual drive. Played through the
# sound server, each tone of the flagged track comes out at the de-emphasis curve's gain against
# the disc's own samples, and the unflagged track after it bit for bit; --no-deemphasis plays
# the flagged track as the disc holds it.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"

BIN="$E2E_TMP/tones.bin"
python3 "$E2E_TOOLS/tones.py" write "$BIN"
cat >"$E2E_TMP/tones.cue" <<'CUE'
FILE "tones.bin" BINARY
  TRACK 01 AUDIO
    FLAGS DCP PRE
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 01 00:02:00
CUE
cat >"$E2E_TMP/tones.toc" <<'TOC'
CD_DA
TRACK AUDIO
COPY
PRE_EMPHASIS
FILE "tones.bin" 0 00:02:00
TRACK AUDIO
NO PRE_EMPHASIS
FILE "tones.bin" 00:02:00
TOC

# check_play NAME MODE START-COMMAND...: starts the player, plays from the start and checks
# the recording (MODE: "curve" or "flat" for the flagged track).
check_play() {
    local name=$1 mode=$2 rec="$E2E_TMP/play.raw"
    shift 2
    "$@"
    click_on play
    # Until the recording holds the end of track 1 and a second of track 2.
    record 3.5 "$rec" 3.5
    python3 "$E2E_TOOLS/tones.py" check "$rec" "$BIN" "$mode" >"$E2E_TMP/check.log" 2>&1 ||
        { cat "$E2E_TMP/check.log" >&2; fail "$name"; }
    echo "ok: $name ($(grep -c dB "$E2E_TMP/check.log") tones, $(tail -1 "$E2E_TMP/check.log"))"
    quit_player "$name: Quit"
}

check_play "cue sheet: flagged track de-emphasised" curve start_player "$E2E_TMP/tones.cue"
check_play "TOC file: flagged track de-emphasised" curve start_player "$E2E_TMP/tones.toc"
vdrive_set "disc $E2E_TMP/tones.cue"
check_play "drive: flagged track de-emphasised" curve start_player_on_drive
check_play "--no-deemphasis: flagged track as the disc holds it" flat \
    start_player --no-deemphasis "$E2E_TMP/tones.cue"
