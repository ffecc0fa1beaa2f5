# Measurements for bench/run.sh. Sourced after tests/e2e/lib.sh has started a private X server
# ($DISPLAY) and a private sound server with the null sink "nul"; expects $BUILD and $DEMO.

BENCH_BYTES_PER_SECOND=176400  # 44.1 kHz, 16-bit, stereo
BENCH_SECTOR_BYTES=2352
declare -A FIG  # figure name -> median value

median() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# field NAME LINE: the value of NAME=... in a line of key=value pairs.
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

# --- 1 and 2: start-up to the first painted window, and peak memory after a settle --------------

# startup_once NAME PROGRAM [ARGS...]: one first-paint run, appended to $E2E_TMP/startup.NAME.
startup_once() {
    local name=$1 line
    shift
    line=$("$BUILD/bench/bench-first-paint" --settle 1000 -- "$@" 2>>"$E2E_TMP/$name.log") ||
        fail "$name did not paint"
    echo "$line" >>"$E2E_TMP/startup.$name"
}

measure_startup() {
    local runs=$1 i who
    echo "start-up and memory: $runs runs each, alternating" >&2
    for i in $(seq "$runs"); do
        startup_once bare "$BUILD/bench/bench-bare-window"
        startup_once text "$BUILD/bench/bench-text-window"
        startup_once tick "$BUILD/bench/bench-tick-window"
        startup_once player "$BUILD/rizur-player" "$DEMO"
    done
    for who in bare text tick player; do
        FIG[paint_$who]=$(startup_median "$who" first_paint_ms)
        FIG[rss_$who]=$(startup_median "$who" peak_rss_kb)
    done
    FIG[start_steps]=$(start_steps player)
    FIG[start_steps_tick]=$(start_steps tick)
}

# startup_median WHO FIELD: the median of FIELD over WHO's start-up runs.
startup_median() {
    local l
    while read -r l; do field "$2" "$l"; done <"$E2E_TMP/startup.$1" | median
}

# start_steps WHO: WHO's start, step by step: "connect MS  create MS  ...  cpu MS".
start_steps() {
    local step
    for step in connect_ms create_ms map_ms first_paint_ms cpu_ms; do
        printf '%s %s  ' "${step%_ms}" "$(startup_median "$1" "$step")"
    done
}

# The start of a disc of 99 FLAC files beside one of one FLAC file as long: first paint and peak
# memory, alternating, as measure_startup measures them.
measure_flac_startup() {
    local runs=$1 i who
    echo "start-up on 99 FLAC files and on one: $runs runs each, alternating" >&2
    mkdir -p "$E2E_TMP/flac99" "$E2E_TMP/flac1"
    "$BUILD/bench/bench-flac-sheet" "$E2E_TMP/flac99" 99 2 || fail "no FLAC files"
    "$BUILD/bench/bench-flac-sheet" "$E2E_TMP/flac1" 1 198 || fail "no FLAC file"
    for i in $(seq "$runs"); do
        startup_once flac1 "$BUILD/rizur-player" "$E2E_TMP/flac1/sheet.cue"
        startup_once flac99 "$BUILD/rizur-player" "$E2E_TMP/flac99/sheet.cue"
    done
    for who in flac1 flac99; do
        FIG[paint_$who]=$(startup_median "$who" first_paint_ms)
        FIG[rss_$who]=$(startup_median "$who" peak_rss_kb)
    done
}

# --- 3: CPU time while playing -------------------------------------------------------------------

# Writes $1.bin/$1.cue, one audio track of at least $2 seconds made of the demo disc's audio
# tracks looped, and $1.wav, exactly $3 seconds of the same PCM from its start.
make_long_disc() {
    local base=$1 seconds=$2 wavSeconds=$3
    local dataStart audioBytes sectors
    # The demo disc ends with a data track; its INDEX 01 is where the audio ends.
    dataStart=$(awk '/TRACK .* MODE/ { data = 1 } data && /INDEX 01/ {
        split($3, t, ":"); print (t[1] * 60 + t[2]) * 75 + t[3]; exit }' "$DEMO")
    audioBytes=$((dataStart * BENCH_SECTOR_BYTES))
    sectors=$((seconds * 75 + 75))
    head -c "$audioBytes" "$BUILD/demo-disc/demo.bin" >"$base.one"
    : >"$base.bin"
    while [ "$(stat -c %s "$base.bin")" -lt $((sectors * BENCH_SECTOR_BYTES)) ]; do
        cat "$base.one" >>"$base.bin"
    done
    truncate -s $((sectors * BENCH_SECTOR_BYTES)) "$base.bin"
    printf 'FILE "%s" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' \
        "$(basename "$base.bin")" >"$base.cue"
    write_wav "$base.bin" $((wavSeconds * BENCH_BYTES_PER_SECOND)) >"$base.wav"
    rm -f "$base.one"
}

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; \
         printf "\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }

# write_wav RAW BYTES: a canonical 44-byte WAVE header and the first BYTES of RAW.
write_wav() {
    printf 'RIFF'; le32 $(($2 + 36)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x02\x00'; le32 44100; le32 $BENCH_BYTES_PER_SECOND; printf '\x04\x00\x10\x00'
    printf 'data'; le32 "$2"; head -c "$2" "$1"
}



# proc_sample PID: "CPU-ms switches" of the whole process, summed over its threads: the time on
# a CPU from /proc/PID/task/*/schedstat (nanoseconds, where /proc/PID/stat counts 10 ms ticks,
# too coarse for a process that plays for a few milliseconds a minute), and the voluntary and
# involuntary context switches, each a wake-up or a preemption.
proc_sample() {
    local pid=$1 cpu switches
    cpu=$(cat /proc/"$pid"/task/*/schedstat 2>/dev/null |
        awk '{ s += $1 } END { printf "%.2f", s / 1e6 }')
    switches=$(cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^(nonvoluntary|voluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }')
    echo "$cpu $switches"
}

# steady_state PID SECONDS: "CPU-ms wake-ups-per-second" over SECONDS, starting now.
steady_state() {
    local pid=$1 seconds=$2 a b
    a=$(proc_sample "$pid")
    sleep "$seconds"
    b=$(proc_sample "$pid")
    awk -v a="$a" -v b="$b" -v s="$seconds" 'BEGIN { split(a, x, " "); split(b, y, " ");
        printf "%s %.1f\n", y[1] - x[1], (y[2] - x[2]) / s }'
}

sink_streams() { pactl list short sink-inputs | wc -l; }

# measure_alone WHO PID SECONDS: checks that WHO is the one stream playing into the sink,
# measures PID for SECONDS, checks that it still plays, and ends it.
measure_alone() {
    local who=$1 pid=$2 seconds=$3 figures
    [ "$(sink_streams)" -eq 1 ] || fail "$who is not playing into the sink"
    figures=$(steady_state "$pid" "$seconds")
    [ "$(sink_streams)" -eq 1 ] || fail "$who stopped playing before the measurement ended"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$figures"
}

# The player alone plays the long disc (PLAY clicked with xdotool); measured from 2 s after the
# click for SECONDS. $2 is the sheet, the long disc's by default.
player_alone_once() {
    local seconds=$1 sheet=${2:-$E2E_TMP/long.cue} pid win
    "$BUILD/rizur-player" "$sheet" 2>>"$E2E_TMP/player.log" &
    pid=$!
    E2E_PIDS+=("$pid")
    win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
    [ -n "$win" ] || fail "the player window did not appear"
    sleep 0.5
    client_origin "$win"
    click_on play
    sleep 2
    measure_alone "the player" "$pid" "$seconds"
}

# paplay alone plays the same PCM into the same sink, measured the same way.
paplay_alone_once() {
    local seconds=$1 pid
    paplay -d nul "$E2E_TMP/long.wav" 2>>"$E2E_TMP/paplay.log" &
    pid=$!
    E2E_PIDS+=("$pid")
    sleep 2
    measure_alone paplay "$pid" "$seconds"
}

# The ticking window alone (no sound), from 2 s after its start for as long: what showing the
# player's picture and two labels that change once a second costs by itself.
tick_window_alone_once() {
    local seconds=$1 pid figures
    "$BUILD/bench/bench-tick-window" 2>>"$E2E_TMP/tick.log" &
    pid=$!
    E2E_PIDS+=("$pid")
    sleep 2
    [ "$(sink_streams)" -eq 0 ] || fail "a stream plays into the sink beside the tick window"
    figures=$(steady_state "$pid" "$seconds")
    kill -0 "$pid" 2>/dev/null || fail "the tick window ended before the measurement did"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$figures"
}

measure_playing_cpu() {
    local runs=$1 seconds=$2 i who
    echo "playing CPU: $runs runs of 2 + ${seconds}s each, player, paplay and the tick window" \
         "alone, one after the other" >&2
    make_long_disc "$E2E_TMP/long" $((seconds + 4)) $((seconds + 4))
    # The same sound as a track flagged for pre-emphasis, which the player de-emphasises.
    sed 's/^  TRACK 01 AUDIO$/&\n    FLAGS PRE/' "$E2E_TMP/long.cue" >"$E2E_TMP/long-pre.cue"
    grep -q 'FLAGS PRE' "$E2E_TMP/long-pre.cue" || fail "the flagged sheet has no FLAGS PRE"
    : >"$E2E_TMP/cpu.player"; : >"$E2E_TMP/cpu.paplay"; : >"$E2E_TMP/cpu.tick"
    : >"$E2E_TMP/cpu.player_pre"
    for i in $(seq "$runs"); do
        player_alone_once "$seconds" >>"$E2E_TMP/cpu.player"
        player_alone_once "$seconds" "$E2E_TMP/long-pre.cue" >>"$E2E_TMP/cpu.player_pre"
        paplay_alone_once "$seconds" >>"$E2E_TMP/cpu.paplay"
        tick_window_alone_once "$seconds" >>"$E2E_TMP/cpu.tick"
    done
    for who in player player_pre paplay tick; do
        FIG[cpu_$who]=$(awk '{ print $1 }' "$E2E_TMP/cpu.$who" | median)
        FIG[wakeups_$who]=$(awk '{ print $2 }' "$E2E_TMP/cpu.$who" | median)
    done
    # The floor: the sound of paplay plus the window of the tick window, each measured alone.
    FIG[cpu_floor]=$(awk -v a="${FIG[cpu_paplay]}" -v b="${FIG[cpu_tick]}" \
        'BEGIN { printf "%.2f", a + b }')
    FIG[wakeups_floor]=$(awk -v a="${FIG[wakeups_paplay]}" -v b="${FIG[wakeups_tick]}" \
        'BEGIN { printf "%.1f", a + b }')
    FIG[cpu_seconds]=$seconds
}

# --- 3c: other players on the same sound, for comparison (no goal) ------------------------------

# The players that are installed, each as "name|command": each plays a cue sheet of one track
# over the long disc's PCM as a WAVE (the peers read no raw CD image), without a window where
# it can. A missing player is left out.
PEERS=("mpv|mpv --no-config --no-video --no-terminal --audio-device=pulse/nul"
       "audacious|audacious --headless --play"
       "cvlc|cvlc --no-video --quiet --aout=pulse --play-and-exit")

# cvlc refuses to run as root. Run as root, the bench runs it as the user nobody instead, with
# a folder of its own holding its home and the sheet and WAVE (hard links, as they are large),
# and a socket of the sound server's that takes clients without the owner's cookie.
unprivileged_peer_setup() {
    local dir="$E2E_TMP/nobody"
    command -v setpriv >/dev/null || return 1
    [ -d "$dir" ] && return 0
    mkdir -p "$dir/home"
    ln -f "$E2E_TMP/long.wav" "$dir/long.wav"
    cp "$E2E_TMP/peer.cue" "$dir/peer.cue"
    chown nobody "$dir/home"
    chmod o+x "$E2E_TMP"
    chmod o+r "$dir/long.wav" "$dir/peer.cue"
    pactl load-module module-native-protocol-unix auth-anonymous=1 \
        socket="$dir/sound" >/dev/null || return 1
}

# unprivileged COMMAND...: runs COMMAND as nobody on the sheet in its folder (see above). It
# takes the place of the shell it runs in, so that a background job's pid is the player's.
unprivileged() {
    local dir="$E2E_TMP/nobody"
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH="$PATH" HOME="$dir/home" PULSE_SERVER="unix:$dir/sound" PULSE_SINK=nul \
        "$@" "$dir/peer.cue"
}

# runs_as_nobody NAME: whether the peer NAME is run as nobody (see above).
runs_as_nobody() { [ "$1" = cvlc ] && [ "$(id -u)" -eq 0 ]; }

# peer_alone_once NAME SECONDS COMMAND...: like the player, measured alone from 2 s after its
# start; prints nothing when it is not playing into the sink by then.
peer_alone_once() {
    local name=$1 seconds=$2 pid figures
    shift 2
    if runs_as_nobody "$name"; then
        unprivileged "$@" >>"$E2E_TMP/peer.$name.log" 2>&1 &
    else
        PULSE_SINK=nul "$@" "$E2E_TMP/peer.cue" >>"$E2E_TMP/peer.$name.log" 2>&1 &
    fi
    pid=$!
    E2E_PIDS+=("$pid")
    sleep 2
    if [ "$(sink_streams)" -eq 1 ]; then
        figures=$(steady_state "$pid" "$seconds")
        [ "$(sink_streams)" -ne 1 ] || echo "$figures"
    fi
    # It may have ended by itself (a player that cannot read the sheet, or refuses to run).
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

measure_peers() {
    local runs=$1 seconds=$2 peer name command i
    [ -s "$E2E_TMP/long.wav" ] || fail "the playing-CPU measurement must run first (long.wav)"
    printf 'FILE "long.wav" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' >"$E2E_TMP/peer.cue"
    PEERS_SEEN=()
    for peer in "${PEERS[@]}"; do
        name=${peer%%|*}
        command=${peer#*|}
        command -v "${command%% *}" >/dev/null || { echo "peer $name: not installed" >&2; continue; }
        if runs_as_nobody "$name" && ! unprivileged_peer_setup; then
            echo "peer $name: refuses to run as root, and cannot be run as nobody" >&2
            continue
        fi
        echo "peer $name: $runs runs of 2 + ${seconds}s, alone" >&2
        : >"$E2E_TMP/cpu.peer.$name"
        for i in $(seq "$runs"); do
            # shellcheck disable=SC2086  # the command's words
            peer_alone_once "$name" "$seconds" $command >>"$E2E_TMP/cpu.peer.$name"
        done
        if [ ! -s "$E2E_TMP/cpu.peer.$name" ]; then
            echo "peer $name: did not play the cue sheet into the sink" >&2
            continue
        fi
        FIG[cpu_peer_$name]=$(awk '{ print $1 }' "$E2E_TMP/cpu.peer.$name" | median)
        FIG[wakeups_peer_$name]=$(awk '{ print $2 }' "$E2E_TMP/cpu.peer.$name" | median)
        PEERS_SEEN+=("$name")
    done
}

# --- 3b: click to sound --------------------------------------------------------------------------

# Writes $1.cue/$1.bin, two audio tracks of 10 s each, and $1.wav, the first 3 s as a WAVE:
# every frame holds its own number (see bench/ClickToSound.cpp), so the sink's monitor tells
# which frame of the disc it heard when.
make_coded_disc() {
    python3 - "$1" <<'PY'
import struct, sys
base = sys.argv[1]
frames = 2 * 10 * 44100
pcm = bytearray(frames * 4)
for f in range(frames):
    struct.pack_into("<hh", pcm, f * 4, 0x4000 | (f & 0x3FFF), 0x4000 | (f >> 14))
open(base + ".bin", "wb").write(pcm)
with open(base + ".cue", "w") as cue:
    cue.write('FILE "%s.bin" BINARY\n' % base.split("/")[-1])
    cue.write("  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:10:00\n")
head = pcm[: 3 * 44100 * 4]
with open(base + ".wav", "wb") as wav:
    wav.write(b"RIFF" + struct.pack("<I", 36 + len(head)) + b"WAVEfmt ")
    wav.write(struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16))
    wav.write(b"data" + struct.pack("<I", len(head)) + head)
PY
}

CLICK_FIGURES=(next_old_ms next_new_ms prev_old_ms prev_new_ms paws_old_ms stop_old_ms quit_old_ms)

measure_click_to_sound() {
    local runs=$1 i pid win x y name
    echo "click to sound: $runs runs of play, next, prev, paws, paws, stop, play, quit;" \
         "paplay's first sound as many times" >&2
    make_coded_disc "$E2E_TMP/coded"
    : >"$E2E_TMP/click"; : >"$E2E_TMP/click.paplay"
    for i in $(seq "$runs"); do
        "$BUILD/rizur-player" "$E2E_TMP/coded.cue" 2>>"$E2E_TMP/player.log" &
        pid=$!
        E2E_PIDS+=("$pid")
        win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
        [ -n "$win" ] || fail "the player window did not appear"
        sleep 0.5
        client_origin "$win"
        CLICK_X=$CX CLICK_Y=$CY
        "$BUILD/bench/bench-click-to-sound" --player "$CX" "$CY" $((10 * 44100)) \
            >>"$E2E_TMP/click" 2>>"$E2E_TMP/click.log" || fail "bench-click-to-sound failed"
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && fail "the player did not quit on Quit"
        wait "$pid" 2>/dev/null || true
        "$BUILD/bench/bench-click-to-sound" --paplay "$E2E_TMP/coded.wav" \
            >>"$E2E_TMP/click.paplay" 2>>"$E2E_TMP/click.log" || fail "paplay yardstick failed"
    done
    for name in "${CLICK_FIGURES[@]}"; do
        FIG[$name]=$(while read -r l; do field "$name" "$l"; done <"$E2E_TMP/click" | median)
        # A step whose new sound never came counts as missed.
        grep -q "$name=-1" "$E2E_TMP/click" && FIG[$name]=never
    done
    FIG[paplay_first_ms]=$(while read -r l; do field paplay_first_ms "$l"; done \
        <"$E2E_TMP/click.paplay" | median)
}

# First sound from stopped: the player is started, and AT ms after its start asked to play,
# by a click on PLAY or by the media panel over the session bus; then on the virtual drive
# (a 4x drive, its disc spinning) by a click. Each figure is the time from the request to the
# disc's first frame at the sink. Needs the window's place from measure_click_to_sound.
FIRST_SOUND_FIGURES=(first_click_1s first_click_10s first_panel_1s first_panel_10s
                     first_drive_1s)
measure_first_sound() {
    local runs=$1 i name via at player
    echo "first sound from stopped: $runs runs of PLAY 1 s and 10 s after the start, by a" \
         "click and by the panel, and on a 4x drive 1 s after" >&2
    [ -n "${CLICK_X:-}" ] || fail "measure_click_to_sound must run first (the window's place)"
    for name in "${FIRST_SOUND_FIGURES[@]}"; do : >"$E2E_TMP/$name"; done
    for i in $(seq "$runs"); do
        for name in "${FIRST_SOUND_FIGURES[@]}"; do
            read -r _ via at <<<"${name//_/ }"
            player=("$BUILD/rizur-player" "$E2E_TMP/coded.cue")
            if [ "$via" = drive ]; then
                use_virtual_drive "$BUILD/tests/vdrive/librizur_vdrive.so"
                vdrive_set "disc $E2E_TMP/coded.cue" "speed 4 40"
                player=(env "LD_PRELOAD=$VDRIVE_LIB" "$BUILD/rizur-player")
                via=click
            fi
            "$BUILD/bench/bench-click-to-sound" --first "$CLICK_X" "$CLICK_Y" $((${at%s} * 1000)) \
                "$via" -- "${player[@]}" \
                >>"$E2E_TMP/$name" 2>>"$E2E_TMP/click.log" || fail "bench-click-to-sound failed"
        done
    done
    for name in "${FIRST_SOUND_FIGURES[@]}"; do
        FIG[$name]=$(while read -r l; do field first_ms "$l"; done <"$E2E_TMP/$name" | median)
        if grep -q "first_ms=-1" "$E2E_TMP/$name"; then FIG[$name]=never; fi
    done
}

# --- 4: the GUI thread's longest stall -----------------------------------------------------------

measure_gui_stall() {
    local runs=$1 rounds=$2 i name sound
    echo "GUI stall: $runs runs of $rounds rounds on the demo disc, each beside an idle probe" \
         "while paplay plays" >&2
    [ -s "$E2E_TMP/long.wav" ] || fail "the playing-CPU measurement must run first (long.wav)"
    : >"$E2E_TMP/stall"; : >"$E2E_TMP/idle"
    for i in $(seq "$runs"); do
        QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench-gui-stall" --rounds "$rounds" "$DEMO" \
            2>>"$E2E_TMP/stall.log" >>"$E2E_TMP/stall" || fail "bench-gui-stall failed"
        # The yardstick hears sound too: a machine that is playing is paused by its host more
        # often than an idle one, and that is not the player's doing.
        paplay -d nul "$E2E_TMP/long.wav" 2>>"$E2E_TMP/paplay.log" &
        sound=$!
        QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench-gui-stall" --rounds "$rounds" --idle \
            2>>"$E2E_TMP/stall.log" >>"$E2E_TMP/idle" || fail "bench-gui-stall --idle failed"
        kill "$sound" 2>/dev/null; wait "$sound" 2>/dev/null || true
    done
    for name in handler_max_ms handler_p99_ms loop_late_max_ms loop_late_p99_ms \
                loop_stall_max_ms loop_stall_p99_ms errors; do
        FIG[$name]=$(while read -r l; do field "$name" "$l"; done <"$E2E_TMP/stall" | median)
    done
    for name in loop_late_max_ms loop_late_p99_ms loop_stall_max_ms loop_stall_p99_ms; do
        FIG[idle_$name]=$(while read -r l; do field "$name" "$l"; done <"$E2E_TMP/idle" | median)
    done
    FIG[worst_steps]=$(while read -r l; do field worst_step "$l"; done <"$E2E_TMP/stall" | sort |
        uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')
}

# --- 4b: the GUI thread while a drive reads slowly ----------------------------------------------

# The same scripted clicks on the virtual drive holding the demo disc, every read taking 2 s:
# the window must not wait for the drive.
measure_gui_stall_slow_drive() {
    local runs=$1 rounds=$2 i name
    echo "GUI stall on a slow drive: $runs runs of $rounds rounds, every read taking 2 s" >&2
    use_virtual_drive "$BUILD/tests/vdrive/librizur_vdrive.so"
    vdrive_set "disc $DEMO" "slow 2000"
    : >"$E2E_TMP/slow"
    for i in $(seq "$runs"); do
        LD_PRELOAD="$VDRIVE_LIB" QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench-gui-stall" \
            --rounds "$rounds" /dev/cdrom 2>>"$E2E_TMP/slow.log" >>"$E2E_TMP/slow" ||
            fail "bench-gui-stall on the slow drive failed"
    done
    for name in handler_max_ms loop_stall_max_ms; do
        FIG[slow_$name]=$(while read -r l; do field "$name" "$l"; done <"$E2E_TMP/slow" | median)
    done
}

# A 4x drive (virtual, with a real drive's timing) whose disc has three scratches of 10, 50 and
# 100 sectors (2.1 s together), each failing read taking 2 s: the silence heard in place of the
# disc's sound, and the time the sound took beyond the disc's own (a stall), against the
# scratches' own length.
measure_scratch_stall() {
    local rec="$E2E_TMP/scratches.raw" pid
    echo "scratches on a 4x drive: one play of 18 s" >&2
    use_virtual_drive "$BUILD/tests/vdrive/librizur_vdrive.so"
    vdrive_set "disc $DEMO" "speed 4 40" "fail 2000" "unreadable 450 10" "unreadable 700 50" \
        "unreadable 1000 100"
    PLAYER="$BUILD/rizur-player"
    LD_PRELOAD="$VDRIVE_LIB" start_player
    click_on play
    record 18 "$rec" 18
    click_on quit
    wait_exit "$PLAYER_PID" 10
    read -r FIG[scratch_silence_s] FIG[scratch_stall_s] < <(python3 "$E2E_TOOLS/pcm.py" stall \
        "$rec" "${DEMO%.cue}.bin") || fail "the scratched disc's sound is not its own"
    FIG[scratch_own_s]=$(awk 'BEGIN { printf "%.2f", 160 / 75 }')
}

# The same drive with a scratch across the disc: from 9 s in, for 30 s, 2 unreadable sectors in
# every 15, each failing read taking 50 ms: the share of the readable sectors of the stretch
# heard bit-exact in step with the disc, and whether the disc after it is still heard in step
# (no stall).
measure_radial_scratch() {
    local rec="$E2E_TMP/radial.raw" at directives=() readable last
    echo "a scratch across the disc on a 4x drive: one play of 42 s" >&2
    for ((at = 675; at < 675 + 2250; at += 15)); do directives+=("unreadable $at 2"); done
    use_virtual_drive "$BUILD/tests/vdrive/librizur_vdrive.so"
    vdrive_set "disc $DEMO" "speed 4 40" "fail 50" "${directives[@]}"
    PLAYER="$BUILD/rizur-player"
    LD_PRELOAD="$VDRIVE_LIB" start_player
    click_on play
    record 42 "$rec" 42
    click_on quit
    wait_exit "$PLAYER_PID" 10
    read -r readable FIG[radial_exact_pct] _ last _ < <(python3 "$E2E_TOOLS/pcm.py" salvage \
        "$rec" "${DEMO%.cue}.bin" 675 2250 15 2) || fail "the scratched disc's sound is not its own"
    FIG[radial_in_step]=$([ "$last" -ge $((675 + 2250 + 75)) ] && echo yes || echo no)
}

# --- 5: display tick and label repaint -----------------------------------------------------------

measure_display() {
    local out="$E2E_TMP/display.txt" name
    echo "display micro-benchmarks: 5 repetitions" >&2
    QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench-display" "--disc=$DEMO" \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_color=false >"$out" 2>>"$E2E_TMP/display.log" || fail "bench-display failed"
    # Console lines: NAME_median TIME UNIT CPU UNIT ITERATIONS [COUNTERS]; every time is in us.
    for name in DisplayTickStopped DisplayTickPlaying LabelRepaint WindowRepaintOnly; do
        FIG[$name]=$(awk -v n="BM_${name}_median" '$1 == n { print $2 }' "$out")
        [ -n "${FIG[$name]}" ] || fail "no figure for $name in $out"
    done
    FIG[repaint_paints]=$(awk '$1 == "BM_LabelRepaint_median" { print $7 }' "$out")
}

# --- the table -----------------------------------------------------------------------------------

# row FIGURE VALUE YARDSTICK RATIO GOAL MET
row() { printf '%-42s %12s %12s %8s  %-22s %s\n' "$@"; }

mb_more() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f MB", (a - b) / 1024 }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# verdict EXPR: "met" when the awk expression is true, else "MISSED", noted in a file because
# the verdict is read in a subshell.
verdict() {
    if awk "BEGIN { exit !($1) }"; then echo met; else echo >>"$E2E_TMP/missed"; echo MISSED; fi
}

# ms_verdict VALUE GOAL: the verdict on a time in ms, where "never" (the sound never came)
# misses any goal.
ms_verdict() {
    if [ "$1" = never ]; then echo >>"$E2E_TMP/missed"; echo MISSED; else verdict "$1 <= $2"; fi
}

# One row per transport step: when the old sound was last heard and the new first heard at the
# sink, after the click, beside the time paplay's first sound takes to reach the sink.
click_rows() {
    local name goal what v value
    for name in "${CLICK_FIGURES[@]}"; do
        case $name in
            *_old_ms) goal=50; what="old sound ends" ;;
            *_new_ms) goal=150; what="new sound starts" ;;
        esac
        value=${FIG[$name]}
        v=$(ms_verdict "$value" "$goal")
        row "${name%%_*}: $what, ms (vs paplay's start)" "$value" "${FIG[paplay_first_ms]}" "-" \
            "<= $goal ms" "$v"
    done
}

# First sound from stopped, beside paplay's first sound; 50 ms on an image, 150 on the drive.
first_sound_rows() {
    local name goal v value what via at
    for name in "${FIRST_SOUND_FIGURES[@]}"; do
        read -r _ via at <<<"${name//_/ }"
        case $via in
            drive) goal=150; what="click on PLAY, 4x drive" ;;
            click) goal=50; what="click on PLAY" ;;
            panel) goal=50; what="panel's Play" ;;
        esac
        value=${FIG[$name]}
        v=$(ms_verdict "$value" "$goal")
        row "first sound, $what $at in, ms" "$value" "${FIG[paplay_first_ms]}" "-" \
            "<= $goal ms" "$v"
    done
}

# 99 FLAC files against one as long.
flac_rows() {
    local v
    v=$(verdict "${FIG[paint_flac99]} <= 1.1 * ${FIG[paint_flac1]}")
    row "first paint, ms, 99 FLAC files (vs one)" "${FIG[paint_flac99]}" "${FIG[paint_flac1]}" \
        "$(ratio "${FIG[paint_flac99]}" "${FIG[paint_flac1]}")" "<= 1.1x" "$v"
    v=$(verdict "${FIG[rss_flac99]} - ${FIG[rss_flac1]} <= 2048")
    row "peak RSS, kB, 99 FLAC files (vs one)" "${FIG[rss_flac99]}" "${FIG[rss_flac1]}" \
        "$(mb_more "${FIG[rss_flac99]}" "${FIG[rss_flac1]}")" "<= +2 MB" "$v"
}

startup_rows() {
    local v
    v=$(verdict "${FIG[paint_player]} <= 1.3 * ${FIG[paint_bare]}")
    row "first paint, ms (vs bare window)" "${FIG[paint_player]}" "${FIG[paint_bare]}" \
        "$(ratio "${FIG[paint_player]}" "${FIG[paint_bare]}")" "<= 1.3x" "$v"
    v=$(verdict "${FIG[paint_player]} <= 1.15 * ${FIG[paint_tick]}")
    row "first paint, ms (vs tick window)" "${FIG[paint_player]}" "${FIG[paint_tick]}" \
        "$(ratio "${FIG[paint_player]}" "${FIG[paint_tick]}")" "<= 1.15x" "$v"
    row "first paint, ms (vs text window)" "${FIG[paint_player]}" "${FIG[paint_text]}" \
        "$(ratio "${FIG[paint_player]}" "${FIG[paint_text]}")" "(floor for text)" "-"
    v=$(verdict "${FIG[rss_player]} - ${FIG[rss_bare]} <= 10240")
    row "peak RSS, kB (vs bare window)" "${FIG[rss_player]}" "${FIG[rss_bare]}" \
        "$(mb_more "${FIG[rss_player]}" "${FIG[rss_bare]}")" "<= +10 MB" "$v"
    row "peak RSS, kB (vs text window)" "${FIG[rss_player]}" "${FIG[rss_text]}" \
        "$(mb_more "${FIG[rss_player]}" "${FIG[rss_text]}")" "(floor for text)" "-"
}

# Only the start-up figures, and the player's start step by step (ms after the exec, medians).
print_startup_table() {
    echo
    row "figure (median)" "player" "yardstick" "ratio" "goal" "verdict"
    startup_rows
    flac_rows
    echo
    echo "start, ms after exec (toolkit connected, window created, mapped, painted; CPU ms by"
    echo "the paint)"
    echo "  player:      ${FIG[start_steps]}"
    echo "  tick window: ${FIG[start_steps_tick]}"
    [ ! -e "$E2E_TMP/missed" ]
}

print_table() {
    local v
    echo
    row "figure (median)" "player" "yardstick" "ratio" "goal" "verdict"
    startup_rows
    v=$(verdict "${FIG[cpu_player]} <= 0.9 * ${FIG[cpu_floor]}")
    row "CPU ms, ${FIG[cpu_seconds]} s playing (vs paplay + tick window)" "${FIG[cpu_player]}" \
        "${FIG[cpu_floor]}" "$(ratio "${FIG[cpu_player]}" "${FIG[cpu_floor]}")" "<= 0.9x" "$v"
    row "CPU ms, ${FIG[cpu_seconds]} s playing (vs paplay)" "${FIG[cpu_player]}" \
        "${FIG[cpu_paplay]}" "$(ratio "${FIG[cpu_player]}" "${FIG[cpu_paplay]}")" "(sound alone)" "-"
    v=$(verdict "${FIG[cpu_player_pre]} <= 1.05 * ${FIG[cpu_player]}")
    row "CPU ms, ${FIG[cpu_seconds]} s, pre-emphasised track (vs not)" "${FIG[cpu_player_pre]}" \
        "${FIG[cpu_player]}" "$(ratio "${FIG[cpu_player_pre]}" "${FIG[cpu_player]}")" "<= 1.05x" "$v"
    row "CPU ms, ${FIG[cpu_seconds]} s (tick window alone)" "${FIG[cpu_tick]}" "-" "-" \
        "(window alone)" "-"
    v=$(verdict "${FIG[wakeups_player]} <= ${FIG[wakeups_floor]} + 1")
    row "wake-ups/s, playing (vs paplay + tick window)" "${FIG[wakeups_player]}" \
        "${FIG[wakeups_floor]}" "-" "<= floor + 1" "$v"
    row "wake-ups/s, playing (vs paplay)" "${FIG[wakeups_player]}" "${FIG[wakeups_paplay]}" "-" \
        "(sound alone)" "-"
    for name in "${PEERS_SEEN[@]}"; do
        row "CPU ms, ${FIG[cpu_seconds]} s playing (vs $name)" "${FIG[cpu_player]}" \
            "${FIG[cpu_peer_$name]}" "$(ratio "${FIG[cpu_player]}" "${FIG[cpu_peer_$name]}")" \
            "(peer)" "-"
        row "wake-ups/s, playing (vs $name)" "${FIG[wakeups_player]}" \
            "${FIG[wakeups_peer_$name]}" "-" "(peer)" "-"
    done
    flac_rows
    click_rows
    first_sound_rows
    v=$(verdict "${FIG[handler_max_ms]} < 5")
    row "GUI handler call max, ms" "${FIG[handler_max_ms]}" "-" "-" "< 5 ms" "$v"
    v=$(verdict "${FIG[handler_p99_ms]} < 5")
    row "GUI handler call p99, ms" "${FIG[handler_p99_ms]}" "-" "-" "< 5 ms" "$v"
    v=$(verdict "${FIG[loop_stall_max_ms]} < 5")
    row "GUI loop stall max, ms (vs idle+sound)" "${FIG[loop_stall_max_ms]}" \
        "${FIG[idle_loop_stall_max_ms]}" "-" "< 5 ms" "$v"
    v=$(verdict "${FIG[loop_stall_p99_ms]} < 5")
    row "GUI loop stall p99, ms (vs idle+sound)" "${FIG[loop_stall_p99_ms]}" \
        "${FIG[idle_loop_stall_p99_ms]}" "-" "< 5 ms" "$v"
    titles_rows
    v=$(verdict "${FIG[slow_handler_max_ms]} < 5")
    row "GUI handler call max, ms (2 s drive reads)" "${FIG[slow_handler_max_ms]}" "-" "-" \
        "< 5 ms" "$v"
    v=$(verdict "${FIG[slow_loop_stall_max_ms]} < 5")
    row "GUI loop stall max, ms (2 s drive reads)" "${FIG[slow_loop_stall_max_ms]}" "-" "-" \
        "< 5 ms" "$v"
    v=$(verdict "${FIG[scratch_silence_s]} <= ${FIG[scratch_own_s]} + 6")
    row "silence over 3 scratches, s (vs their length)" "${FIG[scratch_silence_s]}" \
        "${FIG[scratch_own_s]}" "-" "<= length + 3 x 2 s" "$v"
    v=$(verdict "${FIG[scratch_stall_s]} <= 0.1")
    row "stall over 3 scratches, s" "${FIG[scratch_stall_s]}" "-" "-" "none (<= 0.1 s)" "$v"
    v=$(verdict "${FIG[radial_exact_pct]} >= 95")
    row "radial scratch: readable heard bit-exact, %" "${FIG[radial_exact_pct]}" "-" "-" \
        ">= 95 %" "$v"
    v=$(verdict "\"${FIG[radial_in_step]}\" == \"yes\"")
    row "radial scratch: disc after it in step" "${FIG[radial_in_step]}" "-" "-" "yes (no stall)" \
        "$v"
    row "GUI loop lateness max, ms (vs idle+sound)" "${FIG[loop_late_max_ms]}" \
        "${FIG[idle_loop_late_max_ms]}" "-" "(with CPU wait)" "-"
    row "GUI loop lateness p99, ms (vs idle+sound)" "${FIG[loop_late_p99_ms]}" \
        "${FIG[idle_loop_late_p99_ms]}" "-" "(with CPU wait)" "-"
    row "display tick, us (stopped/playing)" "${FIG[DisplayTickStopped]}" \
        "${FIG[DisplayTickPlaying]}" "-" "(no goal)" "-"
    row "label repaint, us (vs repaint only)" "${FIG[LabelRepaint]}" \
        "${FIG[WindowRepaintOnly]}" "$(ratio "${FIG[LabelRepaint]}" "${FIG[WindowRepaintOnly]}")" \
        "(no goal)" "-"
    echo
    echo "label repaint: ${FIG[repaint_paints]} of the window per iteration"
    echo "start, ms after exec: player ${FIG[start_steps]}; tick window ${FIG[start_steps_tick]}"
    echo "GUI stall: worst step per run: ${FIG[worst_steps]}; refused commands (median): ${FIG[errors]}"
    [ ! -e "$E2E_TMP/missed" ]
}
