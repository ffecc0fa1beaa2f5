#!/usr/bin/env bash
# A drive on a bad day, in real time: the virtual drive keeps a 4x drive's time (300 sectors a
# second, 40 ms seeks), fails a read over a scratch only after its own retries, and spins a
# disc up before reading it. A scratch is heard as a silence little longer than itself and the
# disc after it comes on time; the sound of a disc damaged towards its end is its own, never
# byte-swapped; a disc whose readable part is only its start plays that part and stops; a disc
# just put in is heard soon after it is ready.
#
# Arguments after the player and the drive's library name the cases to run (default: all).
source "$(dirname "$0")/lib.sh"
start_drive_test "$1" "$2"
BIN="$DISC/demo.bin"
TIMING=("speed 4 40")

# Plays the disc in the drive from its start for $1 seconds into the recording $2.
play_from_start() {
    start_player_on_drive
    click_on play
    record "$1" "$2" "$1"
}

# scratch COUNT FAIL_MS: COUNT unreadable sectors nine seconds into the disc (the ring ahead of
# the sound is full by then), each failing read taking FAIL_MS. The silence must cover the
# scratch and exceed it by at most 2 s (150 sectors), and the sound after it must go on in step
# with the disc (a stall would put it out of step), for at least a second after the scratch.
scratch() {
    local first=675 count=$1 ms=$2 seconds before after last
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "fail $ms" "unreadable $first $count"
    seconds=$(((first + count) / 75 + 5))
    play_from_start "$seconds" "$E2E_TMP/scratch.raw"
    read -r before after last < <(python3 "$E2E_TOOLS/pcm.py" hole "$E2E_TMP/scratch.raw" "$BIN" \
                                  "$first" "$count") ||
        fail "scratch of $count sectors, failing reads of $ms ms: not the disc's sound with one silence over the scratch"
    echo "ok: scratch of $count sectors, failing reads of $ms ms: $before sectors of silence before it, $after after, heard to sector $last"
    [ $((before + after)) -le 150 ] || fail "the silence exceeds the scratch by $((before + after)) sectors"
    [ "$last" -ge $((first + count + 75)) ] || fail "the disc after the scratch was not heard in time"
    quit_player
}

scratches() {
    scratch 1 3000
    scratch 10 3000
    scratch 100 1000
    scratch 100 3000
    scratch 1000 1000
    scratch 1000 3000
}

# radial EVERY BAD FAIL_MS SECONDS [MIN_PERCENT [KIND [DIRECTIVE]]]: a scratch across the disc,
# crossed once a revolution: from nine seconds in, for SECONDS, the first BAD of every EVERY
# sectors are KIND (unreadable, the default, or damaged: read as wrong full-scale bytes), each
# failing read taking FAIL_MS; DIRECTIVE is one more order to the drive. Prints the readable
# sectors of the stretch, the share of them heard bit-exact in step with the disc, how many of
# the bad ones were heard as plain silence rather than concealed, and in how many a damaged
# sector's wrong bytes were heard; at least MIN_PERCENT must be heard bit-exact, the disc after
# the stretch in step with it (no stall), and with the drive's C2 pointers no wrong byte.
radial() {
    local every=$1 bad=$2 ms=$3 seconds=$4 least=${5:-0} kind=${6:-unreadable} first=675 count
    local directives=() at readable percent silent last wrong
    count=$((seconds * 75))
    for ((at = first; at < first + count; at += every)); do
        directives+=("$kind $at $bad")
    done
    [ -n "${7:-}" ] && directives+=("$7")
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "fail $ms" "${directives[@]}"
    play_from_start $(((first + count) / 75 + 3)) "$E2E_TMP/radial.raw"
    read -r readable percent silent last wrong < <(python3 "$E2E_TOOLS/pcm.py" salvage \
        "$E2E_TMP/radial.raw" "$BIN" "$first" "$count" "$every" "$bad") ||
        fail "$bad $kind in every $every: not the disc's sound"
    echo "ok: $bad $kind in every $every sectors over $seconds s${7:+ ($7)}, failing reads of $ms ms: $percent % of $readable readable sectors heard bit-exact, $silent of the bad ones heard as plain silence, $wrong with wrong bytes heard, in step to sector $last"
    awk -v p="$percent" -v l="$least" 'BEGIN { exit !(p >= l) }' ||
        fail "only $percent % of the readable sectors were heard (at least $least %)"
    [ "$last" -ge $((first + count + 75)) ] || fail "the disc after the stretch was not heard in step"
    [ "${7:-}" = noc2 ] || [ "$wrong" = 0 ] || fail "wrong bytes of damaged sectors were heard"
    quit_player
    # The drive's retries are lowered for play, its current value only, and given back at the
    # close.
    grep -q 'MODE_SELECT_10 page=1 retries=1 -> GOOD' "$RIZUR_VDRIVE_LOG" ||
        fail "the drive's read retries were not lowered for play"
    grep 'MODE_SELECT_10' "$RIZUR_VDRIVE_LOG" | grep -q saved && fail "the drive's saved settings changed"
    grep 'MODE_SELECT_10' "$RIZUR_VDRIVE_LOG" | tail -1 | grep -q 'retries=8 -> GOOD' ||
        fail "the drive's own read retries were not given back at the close"
}

# The 1 s failing reads over 8 s only, and the other cases over 6 s, to keep the suite's time:
# the first failures of a stretch cost most, and each further second plays as the 30 s case.
radials() {
    radial 15 2 50 30 95
    radial 15 2 1000 8
    radial 40 20 50 6
    radial 40 20 0 6
    radial 15 2 0 6 95 damaged
    radial 15 2 0 6 0 damaged noc2
}

# hang MS: a read over a sector nine seconds into the disc hangs for MS, then reads. The drive
# gets there about 2.5 s after PLAY with some 6 s of sound read ahead: a hang shorter than that
# is not heard at all; a longer one is given up as silence, and the disc after it goes on in
# step, never stalled, with less silence than the hang lasted less the 4 s read ahead at least.
hang() {
    local sector=675 ms=$1 before after last excess
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "hang $sector $ms"
    play_from_start $((sector / 75 + ms / 1000 + 4)) "$E2E_TMP/hang.raw"
    if [ "$ms" -le 5000 ]; then
        python3 "$E2E_TOOLS/pcm.py" match "$E2E_TMP/hang.raw" "$BIN" >/dev/null ||
            fail "a read hanging for $ms ms is heard"
        echo "ok: a read hanging for $ms ms is not heard"
    else
        read -r before after last < <(python3 "$E2E_TOOLS/pcm.py" hole "$E2E_TMP/hang.raw" \
                                      "$BIN" "$sector" 1) ||
            fail "a read hanging for $ms ms: not the disc's sound with one silence over it"
        excess=$(((ms - 4000) * 75 / 1000))
        echo "ok: a read hanging for $ms ms: $((before + after)) sectors of silence around it (bound $excess), heard to sector $last"
        [ $((before + after)) -le "$excess" ] || fail "the silence exceeds its bound"
        [ "$last" -ge $((sector + 75)) ] || fail "the disc after the hang was not heard"
    fi
    quit_player
}

hangs() {
    hang 5000
    hang 12000
}

# From 20 s into the disc on, nothing reads, which includes sectors the drive is first asked
# for to learn about it: the first track's sound is still the disc's, bit-exact. The drive
# jitters, so its reads go through paranoia (one unbroken copy, maybe a few frames off).
damaged_end() {
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "fail 1000" "unreadable 1500 100000" \
        "jitter 4"
    play_from_start 5 "$E2E_TMP/end.raw"
    python3 "$E2E_TOOLS/pcm.py" match "$E2E_TMP/end.raw" "$BIN" >/dev/null ||
        fail "a disc damaged towards its end does not play its own sound"
    echo "ok: a disc damaged towards its end plays its own sound, bit-exact"
    quit_player
}

# Only the first 4 s read: they are played (the last sector before the damage may hold the ramp
# into silence), and the play ends a few seconds after them with the display standing there,
# quietly.
readable_start() {
    local ends
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "fail 1000" "unreadable 300 100000"
    play_from_start 9 "$E2E_TMP/start.raw"
    read -r _ sectors < <(python3 "$E2E_TOOLS/pcm.py" match "$E2E_TMP/start.raw" "$BIN" \
                          300 100000 1) ||
        fail "the readable start is not the disc's sound"
    [ "$sectors" -ge 280 ] || fail "only $sectors sectors of the readable start were heard"
    ended=$(display_shot)
    record 1.5 "$E2E_TMP/after.raw"
    is_silent "$E2E_TMP/after.raw" || fail "sound after the readable start"
    [ "$(display_shot)" = "$ended" ] || fail "the display moves after the play ended"
    window_exists "$FAILURE_BOX" && fail "a box for a disc unreadable to its end"
    ends=$(python3 "$E2E_TOOLS/pcm.py" sound_ends "$E2E_TMP/start.raw")
    echo "ok: the readable start ($sectors sectors) is played and the play ends; sound ends at $ends s"
    quit_player
}

# Whether the player plays through the sound server's own stream, as without the drive
# preloaded, rather than through ALSA's fallback (whose client the server names after ALSA).
expect_server_stream() {
    pactl list sink-inputs | grep -q 'application.name = "Rizur Player"' ||
        fail "the player does not play through the sound server's own stream: $(pactl list sink-inputs | grep application.name)"
}

# A disc put in while the player runs spins up for a second; PLAY once it is ready is heard
# within 2 s, through the sound server's own stream.
first_sound() {
    local starts
    vdrive_set
    start_player_on_drive
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "spinup 1000"
    sleep 2.5  # ready after 1 s, then seen at the player's next look
    click_on play
    record 4 "$E2E_TMP/first.raw" 4
    expect_server_stream
    starts=$(python3 "$E2E_TOOLS/pcm.py" sound_starts "$E2E_TMP/first.raw")
    python3 "$E2E_TOOLS/pcm.py" match "$E2E_TMP/first.raw" "$BIN" >/dev/null ||
        fail "the disc just put in does not play its own sound"
    awk -v s="$starts" 'BEGIN { exit !(s > 0 && s <= 2) }' ||
        fail "the first sound came $starts s after PLAY"
    echo "ok: first sound $starts s after PLAY on a disc just put in"
    quit_player
}

# A disc swapped for another while a slow read is in progress (every read takes 1.5 s): the
# play stops and the display shows the new disc's start within 1.5 s of the read in progress.
swap_during_read() {
    local mixed new took at
    mixed=$(write_mixed_mode_disc "$E2E_TMP" "$BIN")
    start_player "$mixed"
    new=$(display_shot)
    quit_player
    vdrive_set "disc $DISC/demo.cue" "${TIMING[@]}" "slow 1500"
    start_player_on_drive
    click_on play
    sleep 4
    [ "$(display_shot)" != "$new" ] || fail "the display shows the new disc before the swap"
    vdrive_set "disc $mixed" "${TIMING[@]}" "slow 1500"
    at=$(date +%s%N)
    for _ in $(seq 40); do
        [ "$(display_shot)" = "$new" ] && break
        sleep 0.1
    done
    took=$((($(date +%s%N) - at) / 1000000))
    [ "$(display_shot)" = "$new" ] || fail "the display does not show the new disc ${took} ms after the swap"
    record 1 "$E2E_TMP/swapped.raw"
    is_silent "$E2E_TMP/swapped.raw" || fail "sound after the disc was swapped"
    window_exists "$FAILURE_BOX" && fail "a box for a swapped disc"
    echo "ok: a disc swapped during a 1.5 s read shows after $took ms, silent"
    [ "$took" -le 3000 ] || fail "the new disc showed only after $took ms"
    quit_player
}

cases=("${@:3}")
[ ${#cases[@]} -gt 0 ] || cases=(damaged_end readable_start first_sound swap_during_read scratches
                                 hangs radials)
for c in "${cases[@]}"; do $c; done
