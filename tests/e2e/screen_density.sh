#!/usr/bin/env bash
# The window on desktops whose text is scaled (the X resource Xft.dpi at 96, 120, 144 and 192):
# the client area and the controls grow with the height of a line of the window font, the
# pictures keep their pixel size, the window keeps its place on the screen, and the display's
# captions keep clear of their neighbours.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
SOURCE_DIR=$2
DISC="$(dirname "$PLAYER")/demo-disc"
PIXELS="$E2E_TOOLS/pixels.py"
start_display
convert "$SOURCE_DIR/resources/background.bmp" "$E2E_TMP/background.ppm"

# The height of a line of the window font at each density, as measured by the fonts installed
# here (the window font is 11 px at 96 dpi and follows the density).
declare -A LINE_HEIGHT=([96]=13 [120]=16 [144]=20 [192]=26)

scaled() { python3 -c "import math; v = $1 * $M / 13; print(int(math.copysign(math.floor(abs(v) + 0.5), v)))"; }

set_density() {
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1
"
}

for dpi in 96 120 144 192; do
    M=${LINE_HEIGHT[$dpi]}
    set_density "$dpi"
    start_player "$DISC/demo.cue"
    geometry=$(xwininfo -id "$WIN")
    size="$(awk '/^ *Width:/ {print $2}' <<<"$geometry")x$(awk '/^ *Height:/ {print $2}' <<<"$geometry")"
    [ "$size" = "$(scaled 391)x$(scaled 267)" ] ||
        fail "$dpi dpi: client area $size, expected $(scaled 391)x$(scaled 267)"
    [ "$dpi" = 96 ] && { HOME_X=$CX; HOME_Y=$CY; }
    [ "$CX,$CY" = "$HOME_X,$HOME_Y" ] ||
        fail "$dpi dpi: the window moved to $CX,$CY from $HOME_X,$HOME_Y"

    import -window "$WIN" -depth 8 "$E2E_TMP/shot-$dpi.ppm"
    # The background is centred unscaled in its scaled control (quotients truncated).
    left=$(scaled -8) right=$(scaled 441) bottom=$(scaled 265)
    x=$((left + (right - left - 448) / 2)) y=$(((bottom - 266) / 2))
    python3 "$PIXELS" same "$E2E_TMP/shot-$dpi.ppm" $((x + 240)) $((y + 40)) \
        "$E2E_TMP/background.ppm" 240 40 120 100 ||
        fail "$dpi dpi: the background picture is not drawn at its own size at $x,$y"

    # "Track Number:" (green) ends before the track (red) begins; so do "Track Time:" and the time.
    for row in 72 104; do
        read -r _ green_end < <(python3 "$PIXELS" columns "$E2E_TMP/shot-$dpi.ppm" \
            "$(scaled $row)" "$(scaled $((row + 19)))" green)
        read -r red_start _ < <(python3 "$PIXELS" columns "$E2E_TMP/shot-$dpi.ppm" \
            "$(scaled $row)" "$(scaled $((row + 19)))" red)
        [ -n "$green_end" ] && [ -n "$red_start" ] || fail "$dpi dpi: no caption in row $row"
        [ "$green_end" -lt "$red_start" ] ||
            fail "$dpi dpi: captions in row $row overlap (green to $green_end, red from $red_start)"
    done

    # Quit, scaled from 336, 8, 49 x 17: just outside its corner nothing happens, just inside
    # (outside the unscaled button when the window is larger) it ends the player.
    quit_right=$(scaled 385) quit_bottom=$(scaled 25)
    click $((quit_right + 1)) $((quit_bottom + 1))
    sleep 0.5
    kill -0 "$PLAYER_PID" || fail "$dpi dpi: a click beside Quit ended the player"
    click $((quit_right - 2)) $((quit_bottom - 2))
    expect_end "$dpi dpi: Quit"
    echo "ok: $dpi dpi: client $size at $CX,$CY, picture at $x,$y unscaled, Quit at its scaled place"
done
