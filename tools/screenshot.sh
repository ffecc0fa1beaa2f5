#!/usr/bin/env bash
# Takes the README's picture of the player: builds the player and the demo disc if needed,
# starts it on the demo disc under a private X server with a window manager (so the frame and
# title show) and a private sound server, presses PLAY, and after a few seconds of playing
# writes the framed window to docs/screenshot.png.
#
# Usage: tools/screenshot.sh [OUTPUT.png]   (RIZUR_BUILD_DIR picks another build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/screenshot.png}")"
build="${RIZUR_BUILD_DIR:-$root/build}"

if [ ! -f "$build/build.ninja" ]; then
    (cd "$root" && cmake --preset default >/dev/null)
fi
cmake --build "$build" --parallel "${RIZUR_JOBS:-2}" --target rizur-player demo-disc

source "$root/tests/e2e/lib.sh"
PLAYER="$build/rizur-player"
start_display
start_sound
start_player "$build/demo-disc/demo.cue"
click_on play
xdotool mousemove 0 0  # no pointer over the buttons in the picture
sleep 3

# The frame is the client's origin less its offset inside the frame, with the border on the
# other three sides as wide as on the left.
geometry=$(xwininfo -id "$WIN")
value() { awk -v k="$1" '$0 ~ k {print $NF}' <<<"$geometry"; }
left=$(value 'Relative upper-left X') top=$(value 'Relative upper-left Y')
width=$(($(value 'Width') + 2 * left)) height=$(($(value 'Height') + top + left))
mkdir -p "$(dirname "$out")"
import -window root -crop "${width}x${height}+$((CX - left))+$((CY - top))" +repage "$out"
click_on quit
wait_exit "$PLAYER_PID" 10
echo "wrote $out (${width}x${height})"
