# Shared set-up for end-to-end tests of the real player: a private X server (Xvfb) with a small
# window manager, an optional private sound server with a null sink, and helpers to find
# windows, press keys and wait for the player to end. Source it; everything started here is
# stopped when the test script exits.
set -euo pipefail

# E2E_TMP_ROOT puts the scratch folder elsewhere than /tmp: a long benchmark on a shared machine
# is safe there from another user's clean-up of /tmp.
E2E_TMP=$(mktemp -d "${E2E_TMP_ROOT:-/tmp}/rizur-e2e.XXXXXX")
export XDG_RUNTIME_DIR="$E2E_TMP/runtime" HOME="$E2E_TMP/home"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
# The session bus is where start_session_bus puts it; until then there is none. Without an
# address the bus library would try to start a bus itself, forking the player while its other
# threads run: under AddressSanitizer the child can then hang on the allocator's lock before it
# runs anything, and the player waits for it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
# No test reaches the real disc database: its servers are a closed port on this machine unless a
# test starts a stand-in, and the cache is the test's own.
export XDG_CACHE_HOME="$HOME/.cache"
export RIZUR_MUSICBRAINZ_URL=http://127.0.0.1:9 RIZUR_COVERART_URL=http://127.0.0.1:9
E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    # E2E_KEEP=1 keeps the recordings and logs for a look after a failure.
    if [ "${E2E_KEEP:-}" = 1 ]; then echo "kept: $E2E_TMP" >&2; else rm -rf "$E2E_TMP"; fi
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display, which the server picks itself so that tests running side by
# side never race for one, and a window manager on it.
start_display() {
    local n=
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_TMP/display" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do
        n=$(cat "$E2E_TMP/display")
        [ -n "$n" ] && break
        sleep 0.05
    done
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
    if [ "${E2E_NO_WM:-}" != 1 ] && command -v openbox >/dev/null; then
        # The window manager runs its start-up command once it manages the screen and holds
        # its key bindings: on a busy machine it may take seconds, and a key pressed before
        # then reaches the window itself (alt+F4 then closes nothing).
        openbox --sm-disable --startup "touch '$E2E_TMP/wm.ready'" >"$E2E_TMP/wm.log" 2>&1 &
        E2E_PIDS+=($!)
        for _ in $(seq 600); do
            [ -e "$E2E_TMP/wm.ready" ] && break
            sleep 0.05
        done
        [ -e "$E2E_TMP/wm.ready" ] || fail "the window manager did not start"
    fi
}

# Starts a private PulseAudio daemon with a null sink "nul"; ALSA's default device reaches it.
# Sets SOUND_PID.
start_sound() {
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --load="module-null-sink sink_name=nul rate=44100" \
        --load=module-native-protocol-unix >>"$E2E_TMP/pulse.log" 2>&1 &
    SOUND_PID=$!
    E2E_PIDS+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl info >/dev/null 2>&1 || fail "the sound server did not start"
}

# Waits up to $2 seconds (default 10) for a window whose name matches the regex $1; prints
# its id.
wait_window() {
    local id
    for _ in $(seq $((${2:-10} * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# The windows' titles, as regexes for wait_window and window_exists: the player's window, the
# handler failure box (captioned with the application's title) and the start-up failure box.
PLAYER_WINDOW='^Duvor Dored$'
FAILURE_BOX='^Duvor Dored Rizur Player \(CD\)$'
STARTUP_BOX='^Application Error$'

window_exists() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Prints how many visible windows are named by the regex $1.
count_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

press() {  # press WINDOW KEY
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    xdotool key --clearmodifiers "$2"
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end; sets E2E_RC to its
# exit code. Not for use in $(...): a subshell cannot wait for its parent's children.
wait_exit() {
    local pid=$1
    for _ in $(seq $((${2:-10} * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the player did not end"; }
    E2E_RC=0
    wait "$pid" || E2E_RC=$?
}

# expect_end WHAT [CODE] [SECONDS]: waits up to SECONDS (default 10) for the player
# ($PLAYER_PID) to end, and checks that it ended with CODE (default 0) and left none of its
# windows behind. WHAT names the step in the failure.
expect_end() {
    local window
    wait_exit "$PLAYER_PID" "${3:-10}"
    [ "$E2E_RC" = "${2:-0}" ] || fail "$1: exit code $E2E_RC, expected ${2:-0}"
    for window in "$PLAYER_WINDOW" "$FAILURE_BOX" "$STARTUP_BOX"; do
        window_exists "$window" && fail "$1: a window is left: $window"
    done
    return 0
}

# quit_player [WHAT]: clicks Quit and expects a clean end.
quit_player() {
    click_on quit
    expect_end "${1:-Quit}"
}

# True when this machine has a CD drive node (run.sh asks the same).
has_drive() {
    local node
    for node in /dev/sr[0-9]* /dev/cdrom; do [ -e "$node" ] && return 0; done
    return 1
}

E2E_TOOLS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/tools"

# Sets CX, CY to the screen position of the top-left corner of window $1's client area, which
# click takes its coordinates from.
client_origin() {
    local geometry
    geometry=$(xwininfo -id "$1")
    CX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    CY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
}

# Starts the player with the given arguments in the background; sets PLAYER_PID, WIN (the
# player window) and CX, CY (the screen position of its client area's top-left corner).
start_player() {
    # As a desktop starts it: a shell's background job would have SIGINT ignored.
    env --default-signal=INT "$PLAYER" "$@" >>"$E2E_TMP/player.log" 2>&1 &
    PLAYER_PID=$!
    WIN=$(wait_window "$PLAYER_WINDOW" 15) || fail "the player window did not show"
    client_origin "$WIN"
    sleep 1.5  # the first display refresh comes about a second after start-up
}

# Prints a fingerprint of both display labels, as "TRACK TIME".
display_shot() { echo "$(label_shot track) $(label_shot time)"; }

# Waits up to $2 seconds for the display to show something other than $1 (a display_shot).
wait_display_change() {
    for _ in $(seq $((${2:-3} * 10))); do
        [ "$(display_shot)" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The usual start of a test of the player on the demo disc image: $1 is the player. Sets PLAYER,
# DISC (the demo disc's folder), BIN (its image) and START (the first sector of each track),
# starts the private display and sound server, and starts the player on the disc.
start_demo_disc_test() {
    PLAYER=$1
    DISC="$(dirname "$PLAYER")/demo-disc"
    BIN="$DISC/demo.bin"
    mapfile -t START < <(track_starts "$DISC/demo.cue")
    start_display
    start_sound
    start_player "$DISC/demo.cue"
}

# The virtual CD drive (tests/vdrive/VirtualDrive.h), preloaded into the player only: an empty
# drive at /dev/cdrom, tray closed, until vdrive_set puts a disc in. $1 is the library. The
# drive's log of every command it received is $RIZUR_VDRIVE_LOG.
use_virtual_drive() {
    VDRIVE_LIB=$(realpath "$1")
    export RIZUR_VDRIVE_CONTROL="$E2E_TMP/drive.control" RIZUR_VDRIVE_LOG="$E2E_TMP/drive.log"
    # A preloaded library comes before the AddressSanitizer runtime in the library list.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    source "$(dirname "${BASH_SOURCE[0]}")/../vdrive/vdrive.sh"
    vdrive_set
}

# The usual start of a test of the player on the virtual drive: $1 is the player, $2 the
# drive's library. Sets PLAYER and DISC (the demo disc's folder) and starts the private display
# and sound server.
start_drive_test() {
    PLAYER=$1
    DISC="$(dirname "$PLAYER")/demo-disc"
    start_display
    start_sound
    use_virtual_drive "$2"
}

# start_player, on the virtual drive.
start_player_on_drive() { LD_PRELOAD="$VDRIVE_LIB" start_player "$@"; }

# Writes into the folder $1 a mixed-mode disc over the demo disc's image $2: a data track,
# then the demo disc's sound from its second track on as tracks 2 and 3. Prints its sheet.
write_mixed_mode_disc() {
    ln -sf "$(realpath "$2")" "$1/demo.bin"
    cat >"$1/mixed.cue" <<'CUE'
FILE "demo.bin" BINARY
  TRACK 01 MODE1/2352
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 00 00:15:30
    INDEX 01 00:17:30
  TRACK 03 AUDIO
    INDEX 01 00:34:30
CUE
    echo "$1/mixed.cue"
}

# Clicks at X Y in the player's client coordinates.
click() {
    local x=$((CX + $1)) y=$((CY + $2))
    # "mousemove --sync" waits for a motion, which never comes when the pointer is there
    # already: xdotool then hangs for about 15 s before it gives up and clicks.
    if [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd' ')" = "$x $y" ]; then
        xdotool click 1
    else
        xdotool mousemove --sync "$x" "$y" click 1
    fi
}

# Named controls of the player window, as click targets in client coordinates.
declare -A E2E_AT=([play]="40 200" [paws]="96 200" [stop]="152 200" [prev]="216 200"
                   [next]="280 200" [quit]="360 16" [web]="240 256")
click_on() { click ${E2E_AT[$1]}; }

# Prints a fingerprint of the pixels of the track label ("track") or the time label ("time").
label_shot() {
    local area
    case $1 in
        track) area=44x26+126+70 ;;
        time) area=96x26+102+102 ;;
    esac
    import -window "$WIN" -crop "$area" +repage rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Records what the null sink plays into the raw file $2 for $1 seconds, or, when $3 is given,
# until the file holds $3 seconds of samples (at most 6 s longer): a client on a busy machine
# may take a while to connect.
record() {
    parec -d nul.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=20 >"$2" &
    local pid=$! want
    want=$(awk -v s="${3:-0}" 'BEGIN { print int(s * 44100) * 4 }')
    sleep "$1"
    for _ in $(seq 60); do
        [ "$(stat -c %s "$2")" -ge "$want" ] && break
        sleep 0.1
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# Prints the disc sector where a second of the recording $1 is found in the image $2.
sector_of() {
    local offset
    offset=$(python3 "$E2E_TOOLS/pcm.py" locate "$1" "$2") || return 1
    echo $((offset / 2352))
}

# expect_sound_from REC IMAGE SECTOR SECONDS WHAT: checks that the recording REC is the image's
# PCM, starting at most SECONDS after SECTOR; WHAT names the step. Sets LAST_SECTOR.
expect_sound_from() {
    local sector
    sector=$(sector_of "$1" "$2") || fail "$5: the sound is not the disc's PCM"
    [ "$sector" -ge "$3" ] && [ "$sector" -le $(($3 + $4 * 75)) ] ||
        fail "$5: sound from sector $sector, expected within $4 s after sector $3"
    echo "ok: $5 (sector $sector)"
    LAST_SECTOR=$sector
}

is_silent() { python3 "$E2E_TOOLS/pcm.py" silent "$1"; }

# Prints the first sector (INDEX 01) of each track of the cue sheet $1, one a line.
track_starts() {
    awk '/INDEX 01/ { split($3, t, ":"); print (t[1] * 60 + t[2]) * 75 + t[3] }' "$1"
}

# Starts a private session bus in the test's runtime folder and points the session at it; it
# answers before this returns.
start_session_bus() {
    dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        >>"$E2E_TMP/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    for _ in $(seq 100); do
        dbus-send --session --dest=org.freedesktop.DBus / org.freedesktop.DBus.Peer.Ping \
            2>/dev/null && return 0
        sleep 0.05
    done
    fail "the session bus did not start"
}

# Turns the desktop's accessibility on as a screen reader does, on the session bus (start it
# first): the bus activates the accessibility bus's launcher (at-spi2-core), and the flag that
# says a screen reader runs is set, which programs read to decide to show their accessibility
# tree. Both stop with the session bus.
start_accessibility() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
        fail "the accessibility bus did not start"
}

# The screen reader's view through the accessibility bus (tools/a11y.py), as a command:
# "${A11Y[@]}" tree. Debian's pyatspi belongs to the system's own Python.
A11Y=(/usr/bin/python3 "$E2E_TOOLS/a11y.py")

# The player's media-panel object on the session bus, asked through playerctl and dbus-send.
CTL=(playerctl --player=rizur_player)
MPRIS_NAME=org.mpris.MediaPlayer2.rizur_player
# mpris_prop IFACE PROPERTY: a property of the object (IFACE "" or ".Player"), as dbus-send
# prints it ("boolean true", "int64 0"...).
mpris_prop() {
    dbus-send --session --print-reply=literal --dest=$MPRIS_NAME /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2$1 string:"$2" |
        sed 's/^ *variant *//'
}
# meta KEY: a field of what plays, as playerctl prints it; nothing when there is none.
meta() { "${CTL[@]}" metadata "$1" 2>/dev/null || true; }

# wait_for WHAT EXPECTED SECONDS COMMAND...: waits up to SECONDS for COMMAND to print EXPECTED.
wait_for() {
    local what=$1 want=$2 seconds=$3 got
    shift 3
    for _ in $(seq $((seconds * 10))); do
        got=$("$@" 2>/dev/null || true)
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "$what: '$got', expected '$want'"
}
