#!/usr/bin/env bash
# The media panel's loudness slider and position slider: a volume set through the panel is the
# loudness of the player's own stream on the sound server, on the server's own scale (0.3 shows
# as 30 % in its mixer), and is read back; a position set
# within the track that plays makes the sink play from there, and a position outside the track
# or for another track is ignored. With ALSA's default device (no server of its own) the
# volume stays at 1.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
mapfile -t START < <(track_starts "$DISC/demo.cue")
start_display
start_sound
start_session_bus

# The player's stream's volume on the server, in percent of its normal volume, as the server
# reports it.
stream_percent() {
    pactl list sink-inputs | sed -n 's/^[[:space:]]*Volume:[^/]*\/ *\([0-9]*\)%.*/\1/p' | head -n1
}

start_player "$DISC/demo.cue"
wait_for "status at start" Stopped 3 "${CTL[@]}" status
[ "$(mpris_prop .Player CanSeek)" = "boolean true" ] || fail "CanSeek with a disc in: $(mpris_prop .Player CanSeek)"

# --- The loudness: of the player's own stream, set and read back.
"${CTL[@]}" play
wait_for "status after play" Playing 3 "${CTL[@]}" status
"${CTL[@]}" volume 0.3
wait_for "volume read back" 0.300000 3 "${CTL[@]}" volume
for _ in $(seq 30); do
    percent=$(stream_percent)
    [ "$percent" = 30 ] && break
    sleep 0.1
done
[ "$percent" = 30 ] || fail "the stream's volume is ${percent:-unknown} %, expected 30 %"
pactl list sinks | grep -q '^[[:space:]]*Volume:.* 0\.00 dB' ||
    fail "the sink's own volume changed: the panel must move the player's stream only"
echo "ok: volume 0.3 is the stream's 30 % on the server's scale, read back, the sink untouched"
# A change made in the desktop's mixer is followed, and announced.
"${CTL[@]}" --follow volume >"$E2E_TMP/volume-follow" 2>/dev/null &
follow_pid=$!
# It prints the volume it starts with once it follows: only a change after that is announced.
for _ in $(seq 50); do [ -s "$E2E_TMP/volume-follow" ] && break; sleep 0.1; done
[ -s "$E2E_TMP/volume-follow" ] || fail "playerctl did not start following the volume"
pactl set-sink-input-volume "$(pactl list short sink-inputs | awk 'NR == 1 { print $1 }')" 55%
wait_for "volume after the mixer's change" 0.550000 4 "${CTL[@]}" volume
wait_for "the change announced" 0.550000 3 tail -n1 "$E2E_TMP/volume-follow"
kill "$follow_pid" 2>/dev/null || true
echo "ok: the mixer's 55 % shows as volume 0.55 on the panel, announced"
# Full loudness again, so the sink hears the disc's PCM bit for bit.
"${CTL[@]}" volume 1.0
wait_for "volume read back" 1.000000 3 "${CTL[@]}" volume

# --- A position within track 2, while it plays: the sink plays track 2 from there.
"${CTL[@]}" next
wait_for "track after next" 2 3 "${CTL[@]}" metadata xesam:trackNumber
track2=/org/rizur_player/track/2
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.SetPosition objpath:"$track2" int64:10000000 >/dev/null
sleep 0.5
record 2 "$E2E_TMP/seek.raw" 2
expect_sound_from "$E2E_TMP/seek.raw" "$DISC/demo.bin" $((START[1] + 10 * 75)) 2 \
    "a position of 10 s on track 2 plays track 2 from 10 s"
wait_for "status after the jump" Playing 3 "${CTL[@]}" status

# Outside the track, or for another track: ignored.
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.SetPosition objpath:"$track2" int64:900000000 >/dev/null
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.SetPosition objpath:/org/rizur_player/track/1 int64:0 >/dev/null
sleep 0.3
record 1 "$E2E_TMP/ignored.raw" 1
sector=$(sector_of "$E2E_TMP/ignored.raw" "$DISC/demo.bin") || fail "no disc sound after the ignored jumps"
[ "$sector" -gt $((START[1] + 10 * 75)) ] && [ "$sector" -lt "${START[2]}" ] ||
    fail "an ignored jump moved the disc to sector $sector"
echo "ok: a position outside the track or for another track is ignored (sector $sector)"

# --- A jump close to the disc's end: once the disc has played out, the panel says Stopped,
# at the end of the last track (the jump's play asks for no notice of its end).
"${CTL[@]}" next
wait_for "track after next" 3 3 "${CTL[@]}" metadata xesam:trackNumber
length=$(meta mpris:length)
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.SetPosition objpath:/org/rizur_player/track/3 \
    int64:$((length - 1500000)) >/dev/null
wait_for "status once the disc has played out" Stopped 8 "${CTL[@]}" status
[ "$(mpris_prop .Player Position)" = "int64 $length" ] ||
    fail "position at the disc's end: $(mpris_prop .Player Position), expected $length"
echo "ok: the disc played out after a jump: Stopped at the end of the last track"

"${CTL[@]}" stop
wait_for "status after stop" Stopped 3 "${CTL[@]}" status
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit >/dev/null
expect_end "Quit"

# --- ALSA's default device: no loudness of its own, so the volume stays 1.
export PULSE_SERVER=unix:/nonexistent/pulse/native
export ALSA_CONFIG_PATH="$E2E_TMP/asound.conf"
cat >"$ALSA_CONFIG_PATH" <<'CONF'
pcm.!default { type null }
CONF
start_player "$DISC/demo.cue"
# On the bus before it is asked to play, as a play sent before would reach no player.
wait_for "status on ALSA at start" Stopped 3 "${CTL[@]}" status
# ALSA's null device takes the sound as fast as it comes, so the disc may have played out
# before any look at the status: the player's announcement of Playing shows that it played.
dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties'" \
    >"$E2E_TMP/alsa-signals.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do grep -q 'member=NameLost' "$E2E_TMP/alsa-signals.log" && break; sleep 0.05; done
grep -q 'member=NameLost' "$E2E_TMP/alsa-signals.log" || fail "the bus monitor did not start"
"${CTL[@]}" play
for _ in $(seq 30); do grep -q '"Playing"' "$E2E_TMP/alsa-signals.log" && break; sleep 0.1; done
grep -q '"Playing"' "$E2E_TMP/alsa-signals.log" || fail "no Playing announced on ALSA after play"
"${CTL[@]}" volume 0.3 || true
wait_for "volume on ALSA" 1.000000 3 "${CTL[@]}" volume
echo "ok: on ALSA's default device the volume stays 1"
dbus-send --session --print-reply --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit >/dev/null
expect_end "Quit on ALSA"
echo "panel controls: volume and position as the panel sets them"
