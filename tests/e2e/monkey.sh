#!/usr/bin/env bash
# Random clicks all over the player window and random keys while the demo disc plays. The
# player must not crash; a Quit reached from the keyboard must end it with exit code 0 (it is
# then started again). Afterwards the window still answers and its track number matches the
# track that is heard. Usage: monkey.sh PLAYER [SECONDS]
source "$(dirname "$0")/lib.sh"
DURATION=${2:-60}
start_demo_disc_test "$1"

# The track number's look for tracks 1 to 3, taken on the stopped disc.
declare -A TRACK_LOOK
TRACK_LOOK[1]=$(label_shot track)
for t in 2 3; do
    click_on next
    sleep 1.5
    TRACK_LOOK[$t]=$(label_shot track)
done
[ "${TRACK_LOOK[1]}" != "${TRACK_LOOK[2]}" ] && [ "${TRACK_LOOK[2]}" != "${TRACK_LOOK[3]}" ] ||
    fail "NEXT on the stopped disc did not change the track number"
click_on stop
click_on play

# A failing run is replayed with MONKEY_SEED set to the seed it printed.
seed=${MONKEY_SEED:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed
echo "monkey seed: $seed"
KEYS=(Tab shift+Tab Left Right Up Down Escape)
# One random action as xdotool arguments: mostly clicks anywhere in the client area except on
# the Quit button, sometimes a key for whatever control has the focus. Space and Enter are
# rare: with the focus on Quit they end the player, and a restart takes time.
random_action() {
    if ((RANDOM % 150 == 0)); then
        ACTION=(key --delay 0 "$( ((RANDOM % 2)) && echo space || echo Return)")
        return
    fi
    if ((RANDOM % 5 == 0)); then
        ACTION=(key --delay 0 "${KEYS[RANDOM % ${#KEYS[@]}]}")
        return
    fi
    local x y
    while :; do
        x=$((RANDOM % 391)) y=$((RANDOM % 267))
        ((x < 330 || y > 30)) && break
    done
    ACTION=(mousemove $((CX + x)) $((CY + y)) click --delay 0 1)
}

# A player that ended must have ended cleanly, through Quit; it is started again.
check_alive() {
    kill -0 "$PLAYER_PID" 2>/dev/null && return 0
    E2E_RC=0
    wait "$PLAYER_PID" || E2E_RC=$?
    [ "$E2E_RC" = 0 ] || { tail -n 20 "$E2E_TMP/player.log" >&2; fail "the player died: exit code $E2E_RC"; }
    RESTARTS=$((RESTARTS + 1))
    start_player "$DISC/demo.cue"
    click_on play
}

ACTIONS=0 RESTARTS=0
END=$((SECONDS + DURATION))
while ((SECONDS < END)); do
    xdotool windowactivate --sync "$WIN" 2>/dev/null || true
    batch=()
    for _ in $(seq 40); do
        random_action
        batch+=("${ACTION[@]}")
    done
    xdotool "${batch[@]}" 2>/dev/null || true
    ACTIONS=$((ACTIONS + 40))
    sleep 0.3  # lets the player work through the events
    check_alive
done
echo "ok: $ACTIONS random clicks and keys, $RESTARTS clean ends through Quit, no crash"

# Whatever state the monkey left: when the disc is heard, the track number is that track's.
sleep 1.5
record 1 "$E2E_TMP/after.raw"
look=$(label_shot track)
if sector=$(sector_of "$E2E_TMP/after.raw" "$BIN"); then
    track=0
    for i in "${!START[@]}"; do ((sector >= START[i])) && track=$((i + 1)); done
    next_start=${START[track]:-999999}
    # Close to the end of a track, the display may already show the following one.
    if ((track <= 3 && next_start - sector > 4 * 75)); then
        [ "$look" = "${TRACK_LOOK[$track]}" ] ||
            fail "track $track is heard (sector $sector) but the display shows another number"
        echo "ok: the display shows track $track, the one heard"
    fi
fi

# The window still answers: STOP, NEXT and PLAY play track 2, shown, with the time running.
check_alive
click_on stop
sleep 0.5
click_on next
sleep 0.5
click_on play
sleep 1
record 1 "$E2E_TMP/final.raw" 2
sector=$(sector_of "$E2E_TMP/final.raw" "$BIN") || fail "no sound after the final PLAY"
((sector >= START[1] && sector < START[2])) || fail "the final PLAY is not on track 2: $sector"
[ "$(label_shot track)" = "${TRACK_LOOK[2]}" ] || fail "the display does not show track 2"
time_look=$(label_shot time)
sleep 1.2
[ "$(label_shot time)" != "$time_look" ] || fail "the time display stands still while playing"
echo "ok: after the monkey the player still plays and shows what it plays"
quit_player
