# The disc lookup's figures for bench/run.sh, sourced after lib-bench.sh: the GUI thread's
# longest stall while a lookup fetches a 1 MiB answer and a 5 MB cover from a stand-in server on
# 127.0.0.1, and peak memory with an https service address as a user has it.

# Starts the stand-in disc database (tests/e2e/tools/discdb.py) with an answer of just under
# 1 MiB (the titles the e2e tests use, then releases of other discs) and a cover of 5 MB (an
# uncompressed PNG of 1290 x 1290); its address in TITLES_URL.
start_titles_server() {
    local folder="$E2E_TMP/titles-server"
    mkdir -p "$folder"
    python3 - "$REPO/tests/e2e/titles-answer.json" "$folder" <<'PY'
import json, os, struct, sys, zlib
answer = json.load(open(sys.argv[1]))
# Only the first releases are read, so the others go after the disc's own.
n = 0
while len(json.dumps(answer)) < 1040000:
    answer["releases"].append({"id": "%08d-2222-4333-8444-555555555555" % n, "title": "Other %d" % n,
        "media": [{"format": "CD", "track-count": 3, "discs": [{"id": "other%022d-" % n}],
                   "tracks": [{"title": "Other track %d" % t} for t in range(3)]}]})
    n += 1
open(os.path.join(sys.argv[2], "answer.json"), "w").write(json.dumps(answer))
side = 1290
rows = b"".join(b"\0" + os.urandom(3 * side) for _ in range(side))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
open(os.path.join(sys.argv[2], "cover"), "wb").write(b"\x89PNG\r\n\x1a\n"
    + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))
PY
    python3 "$E2E_TOOLS/discdb.py" "$folder" &
    E2E_PIDS+=($!)
    for _ in $(seq 50); do [ -s "$folder/port" ] && break; sleep 0.1; done
    [ -s "$folder/port" ] || fail "the stand-in disc database did not start"
    TITLES_URL="http://127.0.0.1:$(cat "$folder/port")"
}

# The probe beside a lookup from an empty cache, and beside nothing, alternating.
measure_lookup_stall() {
    local runs=$1 i l
    echo "GUI stall during a lookup (1 MiB answer, 5 MB cover): $runs runs, each beside an idle probe" >&2
    [ -n "${TITLES_URL:-}" ] || start_titles_server
    : >"$E2E_TMP/lookup"; : >"$E2E_TMP/lookup-idle"
    for i in $(seq "$runs"); do
        QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench-gui-stall" --rounds 12 --lookup "$TITLES_URL" \
            2>>"$E2E_TMP/lookup.log" >>"$E2E_TMP/lookup" || fail "bench-gui-stall --lookup failed"
        QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench-gui-stall" --rounds 4 --idle \
            2>>"$E2E_TMP/lookup.log" >>"$E2E_TMP/lookup-idle" || fail "bench-gui-stall --idle failed"
    done
    FIG[lookup_stall_max_ms]=$(while read -r l; do field loop_stall_max_ms "$l"; done <"$E2E_TMP/lookup" | median)
    FIG[lookup_idle_stall_max_ms]=$(while read -r l; do field loop_stall_max_ms "$l"; done <"$E2E_TMP/lookup-idle" | median)
    FIG[lookup_ms]=$(while read -r l; do field lookup_ms "$l"; done <"$E2E_TMP/lookup" | median)
    # Every run must have named the disc and stored its cover, or the figure means nothing.
    FIG[lookup_done]=$(awk '/ named=1 covered=1 / { n++ } END { print n + 0 }' "$E2E_TMP/lookup")
}

# Peak memory with the service at an https address that is never answered (nothing listens on
# port 9), as the default address is for a disc that needs no lookup: the demo disc, which has
# its own titles, beside the bare window; and a copy of it without titles, which is looked up
# and so loads the network module and its TLS back-end.
measure_titles_memory() {
    local runs=$1 i who plain="$E2E_TMP/plain"
    echo "memory with an https service address: $runs runs each, alternating" >&2
    mkdir -p "$plain"
    grep -v -E '^ *(TITLE|PERFORMER)' "$DEMO" >"$plain/plain.cue"
    ln -sf "$(dirname "$DEMO")/demo.bin" "$plain/demo.bin"
    for i in $(seq "$runs"); do
        startup_once https_bare "$BUILD/bench/bench-bare-window"
        RIZUR_MUSICBRAINZ_URL=https://127.0.0.1:9 RIZUR_COVERART_URL=https://127.0.0.1:9 \
            startup_once https_titled "$BUILD/rizur-player" "$DEMO"
        RIZUR_MUSICBRAINZ_URL=https://127.0.0.1:9 RIZUR_COVERART_URL=https://127.0.0.1:9 \
            startup_once https_plain "$BUILD/rizur-player" "$plain/plain.cue"
    done
    for who in https_bare https_titled https_plain; do
        FIG[rss_$who]=$(startup_median "$who" peak_rss_kb)
    done
}

titles_rows() {
    local v
    v=$(verdict "${FIG[lookup_stall_max_ms]} <= 15 && ${FIG[lookup_done]} > 0")
    row "GUI stall max during a lookup, ms (vs idle)" "${FIG[lookup_stall_max_ms]}" \
        "${FIG[lookup_idle_stall_max_ms]}" "-" "<= 15 ms" "$v"
    row "lookup to stored cover, ms (runs complete)" "${FIG[lookup_ms]}" "${FIG[lookup_done]}" \
        "-" "(no goal)" "-"
    v=$(verdict "${FIG[rss_https_titled]} - ${FIG[rss_https_bare]} <= 10240")
    row "peak RSS, kB, https address (vs bare)" "${FIG[rss_https_titled]}" \
        "${FIG[rss_https_bare]}" "$(mb_more "${FIG[rss_https_titled]}" "${FIG[rss_https_bare]}")" \
        "<= +10 MB" "$v"
    row "peak RSS, kB, https, disc without titles" "${FIG[rss_https_plain]}" \
        "${FIG[rss_https_bare]}" "$(mb_more "${FIG[rss_https_plain]}" "${FIG[rss_https_bare]}")" \
        "(lookup and TLS)" "-"
}

# Only the lookup's figures.
print_titles_table() {
    echo
    row "figure (median)" "player" "yardstick" "ratio" "goal" "verdict"
    titles_rows
    [ ! -e "$E2E_TMP/missed" ]
}
