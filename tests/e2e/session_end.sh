#!/usr/bin/env bash
# The end of the session (SIGTERM, SIGHUP, SIGINT) ends the player promptly in every state, as
# a table: with the start-up failure box up it ends with exit code 1, as OK would; with a
# handler failure box up, as while running, it cleans up and ends with 0; and from the first
# moment the program runs, while its libraries are still being loaded and before the toolkit
# has started, it is heard too.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
PLAYER_NAME=$(basename "$PLAYER")
DISC="$(dirname "$PLAYER")/demo-disc"
start_display  # no sound server: PLAY fails, and its handler failure box comes up

# sigterm_in MASK PID: true when process PID's signal mask MASK (SigCgt: caught, SigBlk:
# blocked) holds SIGTERM (signal 15: bit 14).
sigterm_in() {
    local line
    while read -r line; do
        [[ $line == "$1":* ]] && (((0x${line##*[[:space:]]} >> 14) & 1)) && return 0
    done <"/proc/$2/status" 2>/dev/null
    return 1
}

# True once process $1 runs the player. Before that it is the test's shell, which catches and
# blocks signals of its own, or the program that starts the player.
is_player() {
    local name
    read -r name <"/proc/$1/comm" 2>/dev/null
    [ "$name" = "$PLAYER_NAME" ]
}

# True once process $1 is the player and has its handler for SIGTERM.
handler_in_place() { is_player "$1" && sigterm_in SigCgt "$1"; }

# True while process $1 is the player holding SIGTERM back without a handler yet: its program is
# still being loaded, with the toolkit's libraries, before any of its code has run.
held_while_loading() { is_player "$1" && sigterm_in SigBlk "$1" && ! sigterm_in SigCgt "$1"; }

# Starts the player on $1 as a desktop does (SIGINT not ignored); sets PLAYER_PID.
launch() {
    env --default-signal=INT "$PLAYER" "$1" >>"$E2E_TMP/player.log" 2>&1 &
    PLAYER_PID=$!
}

# ends SIGNAL RC WHAT [SECONDS]: sends SIGNAL, then checks that the player ends within SECONDS
# (default 3) with exit code RC and leaves no window behind.
ends() {
    kill -s "$1" "$PLAYER_PID"
    expect_end "$3, SIG$1" "$2" "${4:-3}"
    echo "ok: $3, SIG$1 ends the player with exit code $2"
}

# The start-up failure box: the disc cannot be opened.
for signal in TERM HUP INT; do
    launch "$E2E_TMP/no-such-disc.cue"
    wait_window "$STARTUP_BOX" 15 >/dev/null || fail "no start-up failure box"
    ends "$signal" 1 "with the start-up failure box up"
done

# A handler failure box: PLAY with no sound server to play to.
for signal in TERM HUP INT; do
    start_player "$DISC/demo.cue"
    click_on play
    wait_window "$FAILURE_BOX" 10 >/dev/null || fail "no handler failure box after PLAY"
    ends "$signal" 0 "with a handler failure box up"
done

# While the program loads: the signal comes before the handler could be in place, and is held
# until it is. Each row starts the player until one start is caught in that state, which lasts
# tens of milliseconds; a start that a loaded machine let pass it is ended and tried again.
for signal in TERM HUP INT; do
    for _ in 1 2 3 4 5; do
        launch "$DISC/demo.cue"
        until held_while_loading "$PLAYER_PID" || handler_in_place "$PLAYER_PID"; do
            kill -0 "$PLAYER_PID" 2>/dev/null || break
        done
        held_while_loading "$PLAYER_PID" && break
        kill -s TERM "$PLAYER_PID" 2>/dev/null
        wait_exit "$PLAYER_PID" 5
        PLAYER_PID=
    done
    [ -n "$PLAYER_PID" ] || fail "no start seen holding SIG$signal while the program loads"
    # The player ends once it has started: the bound is a start's, as for a window to show.
    ends "$signal" 0 "while the program loads" 15
done

# The first moment: the signal comes as soon as the handler is in place, before the toolkit has
# connected to the display, and then at moments during the start; the start goes on to its end
# and the player then ends as it would once running. A start that fails ends with 1.
# Rows: DISC MOMENT(s after the handler is in place) SIGNAL RC
while read -r disc moment signal rc; do
    launch "$disc"
    for _ in $(seq 20000); do
        handler_in_place "$PLAYER_PID" && break
        kill -0 "$PLAYER_PID" 2>/dev/null || break
    done
    if ! handler_in_place "$PLAYER_PID"; then
        E2E_RC="none yet"
        kill -0 "$PLAYER_PID" 2>/dev/null || wait_exit "$PLAYER_PID" 1
        fail "no handler for SIGTERM seen (exit code: $E2E_RC): $(tail -n 3 "$E2E_TMP/player.log")"
    fi
    sleep "$moment"
    ends "$signal" "$rc" "$moment s after the handler is in place, on $(basename "$disc")"
done <<ROWS
$DISC/demo.cue 0 TERM 0
$DISC/demo.cue 0 HUP 0
$DISC/demo.cue 0 INT 0
$DISC/demo.cue 0.05 TERM 0
$DISC/demo.cue 0.2 TERM 0
$E2E_TMP/no-such-disc.cue 0 TERM 1
ROWS
