#!/usr/bin/env bash
# The keyboard's media keys in the player window, with no desktop to take them: Pause, Next,
# Previous and Stop do what the desktop's media panel does, and Play what its PlayPause does,
# as the panel's own view of the player (on the session bus) and the sink show. Other keys, and media keys with a
# modifier, change nothing.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
CTL=(playerctl --player=rizur_player)
start_display
start_sound
start_session_bus
start_player "$DISC/demo.cue"

shown() { echo "$("${CTL[@]}" status 2>/dev/null) $("${CTL[@]}" metadata xesam:trackNumber 2>/dev/null)"; }

# Waits up to 3 s for the panel to show status $1 on track $2.
wait_shown() {
    for _ in $(seq 30); do
        [ "$(shown)" = "$1 $2" ] && return 0
        sleep 0.1
    done
    return 1
}

# key KEY STATUS TRACK: presses KEY in the window; the panel then shows STATUS on TRACK.
key() {
    press "$WIN" "$1"
    wait_shown "$2" "$3" || fail "after $1: '$(shown)', expected '$2 $3'"
    echo "ok: $1 leaves the disc $2 on track $3"
}

# no_change KEY...: presses each KEY; a second later the panel shows what it showed before.
no_change() {
    local before
    before=$(shown)
    for each in "$@"; do press "$WIN" "$each"; done
    sleep 1
    [ "$(shown)" = "$before" ] || fail "after $*: '$(shown)', expected '$before'"
    echo "ok: $* change nothing"
}

wait_shown Stopped 1 || fail "the panel does not show the player stopped on track 1: '$(shown)'"
key XF86AudioPlay Playing 1
record 2 "$E2E_TMP/play.raw" 2
expect_sound_from "$E2E_TMP/play.raw" "$DISC/demo.bin" 0 4 "XF86AudioPlay plays the disc"
key XF86AudioPause Paused 1
no_change XF86AudioPause  # the panel's Pause does not resume
key XF86AudioPlay Playing 1
key XF86AudioPlay Paused 1  # the Play key is the panel's PlayPause: it pauses a playing disc
key XF86AudioPlay Playing 1
key XF86AudioNext Playing 2
# Previous goes back a track only within a track's first second. A playing disc could pass
# that second before the key arrives on a loaded machine, so the disc is paused past it, and
# Previous, which only moves a disc that is not playing, leaves it stopped at each start.
sleep 2.5
key XF86AudioPause Paused 2
key XF86AudioPrev Stopped 2  # past the first second: to the start of the track
key XF86AudioPrev Stopped 1  # at the track's start: back a track
key XF86AudioPlay Playing 1
no_change shift+XF86AudioStop ctrl+XF86AudioNext alt+XF86AudioPause XF86AudioMute \
    XF86AudioRecord p s n
window_exists "$FAILURE_BOX" && fail "a message box came up"
key XF86AudioStop Stopped 1
record 1 "$E2E_TMP/stopped.raw"
is_silent "$E2E_TMP/stopped.raw" || fail "sound after XF86AudioStop"
quit_player
