#!/usr/bin/env bash
# Ending the player while the demo disc plays: the Quit button, the window manager's close, the
# window's destruction by another program and the signals that end a session each end it with
# exit code 0, and the sound stops with it.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
start_display
start_sound

# Starts the player, plays the disc and checks that sound comes out.
start_playing() {
    start_player "$DISC/demo.cue"
    click_on play
    sleep 0.5
    record 0.5 "$E2E_TMP/playing.raw" 2
    sector_of "$E2E_TMP/playing.raw" "$DISC/demo.bin" >/dev/null || fail "no sound from the disc"
}

# Checks the exit code and that nothing plays after the player has gone.
expect_clean_end() {
    expect_end "$1"
    record 1 "$E2E_TMP/after.raw"
    is_silent "$E2E_TMP/after.raw" || fail "sound after $1"
    echo "ok: $1 ends the player with exit code 0 and the sound stops"
}

start_playing
click_on quit
expect_clean_end "Quit"

start_playing
# The frame the window asks of the window manager (functions: move, minimise, close;
# decorations: border, title, menu, minimise box): no resize handles, no maximize box, and the
# window manager offers to minimise and close it.
hints=$(xprop -id "$WIN" _MOTIF_WM_HINTS | sed 's/^[^=]*= //')
[ "$hints" = "0x3, 0x2c, 0x3a, 0x0, 0x0" ] || fail "the window's decoration hints are $hints"
if command -v openbox >/dev/null; then
    actions=$(xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS)
    for action in MINIMIZE CLOSE; do
        grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "no $action in $actions"
    done
    grep -qE '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" && fail "resizable: $actions"
fi
echo "ok: the frame offers move, minimise and close, and no resizing or maximize box"
press "$WIN" alt+F4
expect_clean_end "the window manager's close"

# Another program destroys the window outright (a task killer does this): the player ends as
# if its window had been closed.
start_playing
xdotool windowclose "$WIN"
expect_clean_end "the window destroyed by another program"

# The end of the session: a desktop that logs off sends SIGTERM, a closing terminal SIGHUP,
# Ctrl+C SIGINT. Each ends the player through its normal clean-up.
for signal in TERM HUP INT; do
    start_playing
    kill -s "$signal" "$PLAYER_PID"
    expect_clean_end "SIG$signal"
done
