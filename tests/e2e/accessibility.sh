#!/usr/bin/env bash
# The player as a screen reader sees it, over a private accessibility bus: the window holds the
# two display labels, each after the title that labels it, the five picture buttons and the two
# push buttons, each with its role, name and state, and nothing else. PLAY pressed through its
# action plays the disc; the labels' text follows the display, with an event at every change;
# STOP through its action shows "01" "00:00"; Quit through its action ends the player.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
start_display
start_sound
start_session_bus
start_accessibility
start_player "$DISC/demo.cue"

echo "The accessibility tree:"
"${A11Y[@]}" tree
"${A11Y[@]}" check || fail "the accessibility tree is not as expected"
echo "ok: nine painted parts and two push buttons: roles, names, states, the titles' relations"

# Waits up to 3 s for the label $1 to read $2.
wait_text() {
    local got
    for _ in $(seq 30); do
        got=$("${A11Y[@]}" text "$1")
        [ "$got" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1 reads '$got', expected '$2'"
}

# Waits up to 5 s for the event log to hold $1 lines that match the regex $2.
wait_events() {
    for _ in $(seq 50); do
        [ "$(grep -cE "$2" "$EVENTS")" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "fewer than $1 text events like '$2': $(tr '\n' ' ' <"$EVENTS")"
}

EVENTS="$E2E_TMP/events.log"
"${A11Y[@]}" watch 30 >"$EVENTS" &
WATCHER=$!
E2E_PIDS+=($WATCHER)
sleep 1  # the player learns of the listener through the bus

"${A11Y[@]}" press PLAY
record 2 "$E2E_TMP/play.raw" 2
expect_sound_from "$E2E_TMP/play.raw" "$DISC/demo.bin" 0 4 "PLAY pressed through its action plays the disc"

# Each second the time label changes, and says so with the text it now reads.
wait_events 2 $'^Track Time\t00:0[1-9]\t'
awk -F'\t' '$2 != $3 { exit 1 }' "$EVENTS" || fail "an event's text is not the label's: $(cat "$EVENTS")"
times=$(awk -F'\t' '$1 == "Track Time" { print $2 }' "$EVENTS" | tr '\n' ' ')
printf '%s\n' $times | sort -C || fail "the time went back: $times"
wait_text "Track Number" 01
echo "ok: the labels read what the display shows, with an event at each tick ($times)"

"${A11Y[@]}" press STOP
wait_text "Track Number" 01
wait_text "Track Time" 00:00
wait_events 1 $'^Track Time\t00:00\t00:00$'
record 1 "$E2E_TMP/stopped.raw"
is_silent "$E2E_TMP/stopped.raw" || fail "sound after STOP"
echo "ok: STOP pressed through its action stops the disc, and the labels read 01 00:00"

"${A11Y[@]}" press Quit
expect_end "Quit"
echo "ok: Quit pressed through its action ends the player with exit code 0"
