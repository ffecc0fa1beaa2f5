#!/usr/bin/env bash
# The end of the session (SIGTERM, SIGHUP, SIGINT) ends the player promptly in every state, as
# a table: with the start-up failure box up it ends with exit code 1, as OK would; with a
# handler failure box up, as while running, it cleans up and ends with 0; and from the first
# moment the program runs, before the toolkit has started, it is heard too.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
start_display  # no sound server: PLAY fails, and its handler failure box comes up

# True once process $1 has its handler for SIGTERM (signal 15: bit 14 of its mask of caught
# signals).
handler_in_place() {
    local line
    while read -r line; do
        [[ $line == SigCgt:* ]] && (((0x${line##*[[:space:]]} >> 14) & 1)) && return 0
    done <"/proc/$1/status" 2>/dev/null
    return 1
}

# Starts the player on $1 as a desktop does (SIGINT not ignored); sets PLAYER_PID.
launch() {
    env --default-signal=INT "$PLAYER" "$1" >>"$E2E_TMP/player.log" 2>&1 &
    PLAYER_PID=$!
}

# ends SIGNAL RC WHAT: sends SIGNAL, then checks that the player ends within 3 s with exit code
# RC and leaves no window behind.
ends() {
    kill -s "$1" "$PLAYER_PID"
    expect_end "$3, SIG$1" "$2" 3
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
