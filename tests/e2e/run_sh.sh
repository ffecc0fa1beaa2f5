#!/usr/bin/env bash
# ./run.sh, the README's command that starts the player: with a drive that holds no disc it
# opens the window and waits for one; on a machine without a drive it plays the demo disc.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$3
# run.sh builds and starts the default build; another build under test has nothing to say here.
[ "$(realpath "$1")" = "$(realpath "$SOURCE_DIR/build/rizur-player")" ] || exit 77
DISC="$SOURCE_DIR/build/demo-disc"
PLAYER="$SOURCE_DIR/run.sh"
start_display
start_sound
use_virtual_drive "$2"

LD_PRELOAD="$VDRIVE_LIB" start_player
empty=$(display_shot)
sleep 1
[ "$(display_shot)" = "$empty" ] || fail "run.sh on an empty drive shows a disc"
grep -q "demo disc" "$E2E_TMP/player.log" && fail "run.sh played the demo disc although a drive is there"
vdrive_set "disc $DISC/demo.cue"
wait_display_change "$empty" 3 || fail "run.sh: the disc put in was not noticed"
echo "ok: run.sh with an empty drive opens the window and takes the disc put in"
quit_player

if has_drive; then
    echo "this machine has a drive: the demo disc fallback is not tried"
    exit 0
fi
start_player
[ "$(display_shot)" != "$empty" ] || fail "run.sh without a drive shows no disc"
grep -q "No CD drive found: playing the demo disc" "$E2E_TMP/player.log" ||
    fail "run.sh without a drive did not say it plays the demo disc"
echo "ok: run.sh without a drive plays the demo disc"
quit_player
