#!/usr/bin/env bash
# The player on the desktop's media controls, over a private session bus: the controls drive
# the disc as the window's buttons do, the now-playing data follows the disc (with the titles
# of an image's cue sheet), the window's own buttons show in it, and Quit ends the player with
# 0. On the virtual drive, a disc put in later shows up too. Without a bus the player plays as
# ever and says nothing.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"
position() { mpris_prop .Player Position | awk '{print $2}'; }

start_session_bus
dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties'" \
    >"$E2E_TMP/signals.log" 2>&1 &
E2E_PIDS+=($!)

# --- An image whose cue sheet names its disc and tracks.
start_player "$DISC/demo.cue"
[ "$(mpris_prop '' Identity)" = "Duvor Dored Rizur Player (CD)" ] || fail "Identity: $(mpris_prop '' Identity)"
[ "$(mpris_prop '' DesktopEntry)" = "rizur-player" ] || fail "DesktopEntry: $(mpris_prop '' DesktopEntry)"
wait_for "status at start" Stopped 3 "${CTL[@]}" status
[ "$(meta xesam:title)" = "Morning Round" ] || fail "title of track 1: $(meta xesam:title)"
[ "$(meta xesam:artist)" = "The Rizur Demo Band" ] || fail "artist: $(meta xesam:artist)"
[ "$(meta xesam:album)" = "Rizur Demo Disc" ] || fail "album: $(meta xesam:album)"
[ "$(meta xesam:trackNumber)" = 1 ] || fail "track number: $(meta xesam:trackNumber)"
length=$(meta mpris:length)
[ "$length" -gt 14000000 ] && [ "$length" -lt 17000000 ] || fail "length of track 1: $length"
for can in CanPlay CanPause CanGoNext CanGoPrevious CanControl; do
    [ "$(mpris_prop .Player $can)" = "boolean true" ] || fail "$can: $(mpris_prop .Player $can)"
done
echo "ok: the image's name, titles, performer, album and track length are on the bus"

"${CTL[@]}" play
wait_for "status after play" Playing 3 "${CTL[@]}" status
record 2 "$E2E_TMP/play.raw" 2
expect_sound_from "$E2E_TMP/play.raw" "$DISC/demo.bin" 0 4 "the media control's play plays the disc"
first=$(position)
sleep 2.2
second=$(position)
[ "$second" -gt "$first" ] || fail "the position did not advance: $first then $second"
echo "ok: the position advances while playing ($first, then $second µs)"

"${CTL[@]}" pause
wait_for "status after pause" Paused 3 "${CTL[@]}" status
sleep 1.2  # the position is the display's: the next refresh shows where the pause held
held=$(position)
sleep 1.5
[ "$(position)" = "$held" ] || fail "the position moved while paused"
"${CTL[@]}" play-pause
wait_for "status after play-pause" Playing 3 "${CTL[@]}" status
echo "ok: pause holds the place, play-pause goes on"

"${CTL[@]}" next
wait_for "title after next" "Second Thoughts" 3 meta xesam:title
[ "$(meta xesam:trackNumber)" = 2 ] || fail "track number after next: $(meta xesam:trackNumber)"
# Within a track's first second PREV steps back a track, as the button does. Paused at the
# track's start the disc stays within that second however slowly the test goes on.
"${CTL[@]}" pause
wait_for "status before previous" Paused 3 "${CTL[@]}" status
"${CTL[@]}" position 0
"${CTL[@]}" previous
wait_for "title after previous" "Morning Round" 3 meta xesam:title
"${CTL[@]}" stop
wait_for "status after stop" Stopped 3 "${CTL[@]}" status
echo "ok: next, previous and stop move the disc and the now-playing data"

# The window's own buttons show on the bus, announced as they happen.
for step in "play Playing" "paws Paused" "paws Playing" "stop Stopped"; do
    set -- $step
    sleep 0.6  # apart, so two clicks on one button are not a double click
    click_on "$1"
    wait_for "status after the window's $1" "$2" 3 "${CTL[@]}" status
done
grep -q '"Paused"' "$E2E_TMP/signals.log" || fail "no PropertiesChanged signal for Paused"
echo "ok: the status follows the window's own buttons, with change signals"

xdotool windowminimize --sync "$WIN"
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Raise >/dev/null
wait_window "$PLAYER_WINDOW" 3 >/dev/null || fail "Raise did not bring the window back"
echo "ok: Raise brings the minimised window back"

window_exists "$FAILURE_BOX" && fail "a message box came up"
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit >/dev/null
expect_end "Quit"
echo "ok: Quit ends the player with exit code 0"

# --- The virtual drive: empty first, then a disc put in.
start_player_on_drive
wait_for "status of an empty drive" Stopped 3 "${CTL[@]}" status
[ "$(mpris_prop .Player CanPlay)" = "boolean false" ] || fail "an empty drive can play"
vdrive_set "disc $DISC/demo.cue"
wait_for "track number of the disc put in" 1 3 meta xesam:trackNumber
[ "$(mpris_prop .Player CanPlay)" = "boolean true" ] || fail "the disc put in cannot play"
# The virtual drive presses the sheet's titles into the disc's CD-Text.
[ "$(meta xesam:title)" = "Morning Round" ] || fail "CD-Text title of track 1: $(meta xesam:title)"
[ "$(meta xesam:album)" = "Rizur Demo Disc" ] || fail "CD-Text album: $(meta xesam:album)"
"${CTL[@]}" play
wait_for "status of the drive after play" Playing 3 "${CTL[@]}" status
"${CTL[@]}" next
wait_for "title on the drive after next" "Second Thoughts" 3 meta xesam:title
"${CTL[@]}" stop
wait_for "status of the drive after stop" Stopped 3 "${CTL[@]}" status
# A disc swapped for another with the same tracks, no open tray seen in between, is another
# disc: the panel shows its titles.
sed -e 's/"Morning Round"/"Another Morning"/' -e "s|FILE \"demo.bin\"|FILE \"$DISC/demo.bin\"|" \
    "$DISC/demo.cue" >"$E2E_TMP/same-layout.cue"
vdrive_set "disc $E2E_TMP/same-layout.cue"
wait_for "title after a swap for a disc of the same tracks" "Another Morning" 3 meta xesam:title
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit >/dev/null
expect_end "Quit on the drive"
echo "ok: a disc put in the drive later shows on the bus with its CD-Text and plays"

# --- A session without a bus: the player plays as ever and says nothing.
# The runtime folder holds the bus's socket, so the session moves to another; the sound
# server is named outright.
unset DBUS_SESSION_BUS_ADDRESS
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime-without-bus"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
: >"$E2E_TMP/player.log"
start_player "$DISC/demo.cue"
click_on play
record 2 "$E2E_TMP/nobus.raw" 2
expect_sound_from "$E2E_TMP/nobus.raw" "$DISC/demo.bin" 0 4 "without a bus PLAY plays the disc"
click_on quit
expect_end "without a bus"
if [ -s "$E2E_TMP/player.log" ]; then
    fail "the player said something without a bus: $(cat "$E2E_TMP/player.log")"
fi
echo "ok: without a bus the player plays, quits with 0 and says nothing"
