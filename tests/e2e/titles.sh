#!/usr/bin/env bash
# Discs without text of their own named from a stand-in disc database on 127.0.0.1: titles,
# credits, album and cover on a cue image and on the virtual drive, the same disc offline from
# the cache, and answers that go wrong, each ending in no titles with a player that still
# answers and quits at once; Quit while a request hangs ends the player within a second. A disc
# with titles of its own is not looked up.
source "$(dirname "$0")/lib.sh"
start_drive_test "$@"


# Quits over the bus and expects the player gone with exit code 0 within $2 ms (default 5000).
quit_at_once() {
    local what=$1 limit=${2:-5000} started took
    started=$(date +%s%N)
    dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.rizur_player \
        /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit >/dev/null
    for _ in $(seq 500); do
        kill -0 "$PLAYER_PID" 2>/dev/null || break
        sleep 0.01
    done
    took=$((($(date +%s%N) - started) / 1000000))
    wait_exit "$PLAYER_PID" 1
    [ "$E2E_RC" = 0 ] || fail "$what: exit code $E2E_RC"
    [ "$took" -le "$limit" ] || fail "$what: Quit took $took ms"
    QUIT_MS=$took
}

# A copy of the demo disc that carries no text of its own.
PLAIN="$E2E_TMP/plain"
mkdir -p "$PLAIN"
grep -v -E '^ *(TITLE|PERFORMER)' "$DISC/demo.cue" >"$PLAIN/plain.cue"
ln -s "$(realpath "$DISC/demo.bin")" "$PLAIN/demo.bin"
ID=$(python3 "$E2E_TOOLS/discid.py" "$PLAIN/plain.cue" "$DISC/demo.bin")
TOC=$(python3 "$E2E_TOOLS/discid.py" "$PLAIN/plain.cue" "$DISC/demo.bin" toc)

SERVER="$E2E_TMP/server"
mkdir -p "$SERVER"
cp "$(dirname "$0")/titles-answer.json" "$SERVER/answer.json"
# png SIDE: a square PNG picture of SIDE pixels, its rows stored uncompressed.
png() {
    python3 -c 'import os, struct, sys, zlib
side = int(sys.argv[1])
rows = b"".join(b"\0" + os.urandom(3 * side) for _ in range(side))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))' "$1"
}
# png_size FILE: WIDTHxHEIGHT from a PNG's header, or "none".
png_size() {
    python3 -c 'import struct, sys
head = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else "none")' "$1" 2>/dev/null || echo none
}
RELEASE=0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d
png 2 >"$SERVER/cover"
python3 "$E2E_TOOLS/discdb.py" "$SERVER" &
E2E_PIDS+=($!)
for _ in $(seq 50); do [ -s "$SERVER/port" ] && break; sleep 0.1; done
[ -s "$SERVER/port" ] || fail "the stand-in server did not start"
export RIZUR_MUSICBRAINZ_URL="http://127.0.0.1:$(cat "$SERVER/port")"
export RIZUR_COVERART_URL="$RIZUR_MUSICBRAINZ_URL"
start_session_bus

# --- A cue image: titles, credits, album, cover; NEXT brings the next title.
start_player "$PLAIN/plain.cue"
wait_for "title of track 1" "First Light" 8 meta xesam:title
[ "$(meta xesam:artist)" = "Ann & Bo" ] || fail "artist of track 1: $(meta xesam:artist)"
[ "$(meta xesam:album)" = "Stand-in Album (disc 2)" ] || fail "album: $(meta xesam:album)"
[ "$(meta xesam:albumArtist)" = "The Stand-in Band" ] || fail "album artist: $(meta xesam:albumArtist)"
wait_for "cover" "file://$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img" 8 meta mpris:artUrl
[ "$(png_size "$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img")" = "2x2" ] ||
    fail "the stored cover is not the served one's size: $(png_size "$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img")"
"${CTL[@]}" next
wait_for "title after next" "Second Wind" 3 meta xesam:title
[ "$(meta xesam:artist)" = "The Stand-in Band" ] || fail "artist of track 2: $(meta xesam:artist)"
# The table goes along, so that the service can match a disc whose ID it does not know.
grep -q "^/ws/2/discid/$ID?toc=$TOC&cdstubs=no&inc=recordings+artist-credits&fmt=json	rizur-player/1.0.0.0 ( https://" \
    "$SERVER/requests.log" || fail "no lookup of $ID with its table and the player's name: $(cat "$SERVER/requests.log")"
# One request a second: the cover is asked for a second after the disc (the redirect that the
# request follows is part of it, and goes to another host).
python3 - "$SERVER/requests.log" <<'PY' || fail "requests closer than a second: $(cat "$SERVER/requests.log")"
import sys
times = [float(line.split("\t")[2]) for line in open(sys.argv[1]) if not line.startswith("/images/")]
sys.exit(0 if len(times) >= 2 and all(b - a >= 0.95 for a, b in zip(times, times[1:])) else 1)
PY
grep -q "/rizur-network.so$" "/proc/$PLAYER_PID/maps" || fail "the network side is not the module's"
quit_at_once "the image"
echo "ok: an image without text is named ($ID, toc=$TOC), with credits, album, cover and NEXT's title"

# --- A disc that names itself (the demo sheet's titles) is not looked up: no request, and the
# network side is never loaded.
requests=$(wc -l <"$SERVER/requests.log")
start_player "$DISC/demo.cue"
wait_for "the disc's own title" "Morning Round" 5 meta xesam:title
! grep -q -e "/rizur-network.so$" -e "/libQt6Network" "/proc/$PLAYER_PID/maps" ||
    fail "the network library was loaded for a disc with its own titles"
quit_at_once "own titles"
[ "$(wc -l <"$SERVER/requests.log")" = "$requests" ] || fail "a disc with its own titles was looked up"
echo "ok: a disc with its own titles is not looked up"

# --- The same disc offline: named from the cache, with no request at all.
requests=$(wc -l <"$SERVER/requests.log")
start_player --offline "$PLAIN/plain.cue"
wait_for "title offline" "First Light" 5 meta xesam:title
wait_for "cover offline" "file://$XDG_CACHE_HOME/rizur-player/covers/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d.img" \
    3 meta mpris:artUrl
quit_at_once "offline"
[ "$(wc -l <"$SERVER/requests.log")" = "$requests" ] || fail "--offline made a request"
echo "ok: offline the disc is named from the cache, and nothing is sent"

# --- The same disc in the virtual drive (the data track a session later): the same ID.
: >"$SERVER/requests.log"
export XDG_CACHE_HOME="$E2E_TMP/cache-drive"
start_player_on_drive
vdrive_set "disc $PLAIN/plain.cue"
wait_for "title on the drive" "First Light" 10 meta xesam:title
grep -q "^/ws/2/discid/$ID?" "$SERVER/requests.log" || fail "the drive's ID differs: $(cat "$SERVER/requests.log")"
quit_at_once "the drive"
echo "ok: the drive's disc has the image's ID and is named"

# --- An enhanced CD: two audio tracks (2 s and 310 s of silence), then a data track. A TOC
# read from the pressed disc keeps the session gap in its last track and is named through the
# disc's own ID (lead-out 11400 sectors before the data); a rip with the data right after the
# audio is asked by its own first, not found, then named through the other, which is the
# disc's.
ENH="$E2E_TMP/enhanced"
mkdir -p "$ENH"
truncate -s $((23400 * 2352)) "$ENH/audio.bin"
truncate -s $((100 * 2048)) "$ENH/data.bin"
enhanced_toc() {  # enhanced_toc LENGTH-OF-TRACK-2
    printf 'CD_ROM\nTRACK AUDIO\nFILE "audio.bin" 0 00:02:00\nTRACK AUDIO\nFILE "audio.bin" 00:02:00 %s\nTRACK MODE1\nDATAFILE "data.bin"\n' "$1"
}
enhanced_toc 05:10:00 >"$ENH/pressed.toc"
enhanced_toc 02:38:00 >"$ENH/ripped.toc"
PRESSED=$(python3 "$E2E_TOOLS/discid.py" --table 1 2 12150 150 300)
RIPPED_FIRST=$(python3 "$E2E_TOOLS/discid.py" --table 1 2 750 150 300)
echo "$PRESSED" >"$SERVER/only"
for rip in pressed ripped; do
    export XDG_CACHE_HOME="$E2E_TMP/cache-$rip"
    : >"$SERVER/requests.log"
    start_player "$ENH/$rip.toc"
    wait_for "title of the $rip enhanced CD" "First Light" 8 meta xesam:title
    quit_at_once "enhanced $rip"
    asked=$(grep -o "^/ws/2/discid/[^?]*?toc=[0-9+]*" "$SERVER/requests.log" | tr '\n' ' ')
    if [ $rip = pressed ]; then
        [ "$asked" = "/ws/2/discid/$PRESSED?toc=1+2+12150+150+300 " ] || fail "pressed: asked $asked"
    else
        [ "$asked" = "/ws/2/discid/$RIPPED_FIRST?toc=1+2+750+150+300 /ws/2/discid/$PRESSED?toc=1+2+12150+150+300 " ] ||
            fail "ripped: asked $asked"
        [ -e "$XDG_CACHE_HOME/rizur-player/discs/$RIPPED_FIRST.notfound" ] || fail "ripped: the first ID's 'not found' was not kept"
    fi
done
rm "$SERVER/only"
echo "ok: an enhanced CD is named through the disc's own ID, from its TOC and from a rip with the data right after the audio"

# --- A ripper's placeholder for the data track it did not read: the disc opens, is named and
# plays its last audio track.
sed -e 's/TRACK 04 MODE1\/2352/TRACK 04 MODEx\/2xxx/' -e '/TRACK 04/,$ s/INDEX 01/INDEX 00/' \
    "$PLAIN/plain.cue" >"$PLAIN/placeholder.cue"
grep -q "MODEx/2xxx" "$PLAIN/placeholder.cue" || fail "no placeholder in: $(cat "$PLAIN/placeholder.cue")"
export XDG_CACHE_HOME="$E2E_TMP/cache-placeholder"
start_player "$PLAIN/placeholder.cue"
wait_for "title with a placeholder track" "First Light" 8 meta xesam:title
"${CTL[@]}" next
"${CTL[@]}" next
wait_for "the last audio track's title" "Last Call" 5 meta xesam:title
"${CTL[@]}" play
wait_for "playing the last audio track" Playing 5 "${CTL[@]}" status
wait_for "track number while playing" 3 3 meta xesam:trackNumber
heard=0
for _ in $(seq 50); do
    heard=$(mpris_prop .Player Position | awk '{print $2}')
    [ "$heard" -gt 0 ] && break
    sleep 0.1
done
[ "$heard" -gt 0 ] || fail "the last audio track does not advance: position $heard"
quit_at_once "placeholder"
echo "ok: a sheet with a ripper's placeholder track opens, is named and plays its last audio track"

# --- A disc swapped while its answer is on the way: the answer never names the new disc.
echo slow >"$SERVER/mode"  # answers after 3 s
echo "$ID" >"$SERVER/only"
sed 's/00:34:30/00:33:30/' "$PLAIN/plain.cue" >"$PLAIN/other.cue"
OTHER=$(python3 "$E2E_TOOLS/discid.py" "$PLAIN/other.cue" "$DISC/demo.bin")
export XDG_CACHE_HOME="$E2E_TMP/cache-swap"
: >"$SERVER/requests.log"
start_player_on_drive
vdrive_set "disc $PLAIN/plain.cue"
for _ in $(seq 50); do grep -q "^/ws/2/discid/$ID?" "$SERVER/requests.log" && break; sleep 0.1; done
vdrive_set "disc $PLAIN/plain.cue" "tray open"
sleep 1
vdrive_set "disc $PLAIN/other.cue"
for _ in $(seq 80); do grep -q "^/ws/2/discid/$OTHER?" "$SERVER/requests.log" && break; sleep 0.1; done
grep -q "^/ws/2/discid/$OTHER?" "$SERVER/requests.log" || fail "the swapped-in disc was not looked up"
wait_for "track number of the swapped-in disc" 1 5 meta xesam:trackNumber
sleep 4  # past the old disc's slow answer
[ -z "$(meta xesam:title)" ] || fail "the old disc's answer named the new disc: $(meta xesam:title)"
quit_at_once "swap"
rm "$SERVER/only"
echo ok >"$SERVER/mode"
echo "ok: a disc swapped during its look-up is not named by the old disc's answer"

# --- Answers that go wrong: no titles, a player that answers, and Quit at once. Each case
# starts with an empty cache.
fault() {
    local name=$1 mode=$2 wait=$3 quit_limit=${4:-5000}
    export XDG_CACHE_HOME="$E2E_TMP/cache-$name"
    echo "$mode" >"$SERVER/mode"
    start_player "$PLAIN/plain.cue"
    wait_for "$name: track number" 1 10 meta xesam:trackNumber
    sleep "$wait"
    [ -z "$(meta xesam:title)" ] || fail "$name: titled '$(meta xesam:title)'"
    [ "$("${CTL[@]}" status 2>/dev/null)" = Stopped ] || fail "$name: the player does not answer"
    window_exists "$FAILURE_BOX" && fail "$name: a message box came up"
    quit_at_once "$name" "$quit_limit"
    echo "ok: $name: no titles, no box, quit in $QUIT_MS ms"
}
fault not-found 404 1
[ -e "$E2E_TMP/cache-not-found/rizur-player/discs/$ID.notfound" ] || fail "the 'not found' was not kept"
fault server-error 500 1
# A wait past the bound in any form is never waited for: one request, not tried again.
n=0
for wait in 3600 99999999999999 "$(LC_ALL=C TZ=GMT date -d '+1 hour' '+%a, %d %b %Y %H:%M:%S GMT')"; do
    n=$((n + 1))
    echo "$wait" >"$SERVER/retry-after"
    : >"$SERVER/requests.log"
    fault "busy-for-long-$n" 503-long 2
    asked=$(grep -c "^/ws/2/discid/" "$SERVER/requests.log")
    [ "$asked" = 1 ] || fail "Retry-After '$wait' was asked $asked times"
done
rm "$SERVER/retry-after"
fault redirect-loop redirect-loop 2
fault body-over-a-mebibyte huge 2
fault never-answers hang 2 1000  # Quit while the request hangs ends the player within 1 s
rm -f "$SERVER/gave-up"
fault given-up hang 11  # the player gives up after 10 s
gave_up=$(cat "$SERVER/gave-up" 2>/dev/null || echo never)
python3 -c "import sys; sys.exit(0 if 9 <= float(sys.argv[1]) <= 11.5 else 1)" "$gave_up" 2>/dev/null ||
    fail "a request that is never answered was given up after: $gave_up s"
echo "ok: a request that is never answered is given up after $gave_up s"
printf '{"releases": [' >"$SERVER/answer.json"
fault malformed-json ok 1
echo '{"releases": {"id": 5}, "media": "none"}' >"$SERVER/answer.json"
fault wrong-shape ok 1
python3 -c 'import json; print(json.dumps({"releases": [{"title": "R%d" % i, "media": [{"discs": [{"id": "other"}], "tracks": [{"title": 5}]}]} for i in range(1000)]}))' \
    >"$SERVER/answer.json"
fault thousand-releases ok 1
sed 's/"title": "First Light"/"title": 17/' "$(dirname "$0")/titles-answer.json" |
    python3 -c 'import json, sys; a = json.load(sys.stdin); a["releases"][1]["media"][1]["tracks"] = []; print(json.dumps(a))' \
        >"$SERVER/answer.json"
fault medium-without-tracks ok 1

# A busy server that names a short wait is asked again and answers.
cp "$(dirname "$0")/titles-answer.json" "$SERVER/answer.json"
echo 503 >"$SERVER/mode"
export XDG_CACHE_HOME="$E2E_TMP/cache-busy"
start_player "$PLAIN/plain.cue"
wait_for "title after a busy answer" "First Light" 8 meta xesam:title
quit_at_once "busy once"
echo "ok: a busy answer with Retry-After is asked again after the wait"

# A cover that is no picture, and a picture over 5 MB: titles, but no cover.
echo ok >"$SERVER/mode"
echo "not a picture" >"$SERVER/cover.none"
png 1400 >"$SERVER/cover.huge"  # 5.9 million bytes of pixels
for cover in none huge; do
    mv "$SERVER/cover.$cover" "$SERVER/cover"
    export XDG_CACHE_HOME="$E2E_TMP/cache-cover-$cover"
    start_player "$PLAIN/plain.cue"
    wait_for "title with the cover '$cover'" "First Light" 8 meta xesam:title
    sleep 2
    [ -z "$(meta mpris:artUrl)" ] || fail "the cover '$cover' was shown: $(meta mpris:artUrl)"
    quit_at_once "cover $cover"
done
echo "ok: a cover that is no picture or is over 5 MB is refused, the titles stay"

# --- A small file that declares 5600 x 5600 pixels (about 91 kB) is refused from its header,
# before it is decoded: no cover, and the player stays small. A large picture is kept at the
# panel's 500 pixels a side.
python3 -c 'import struct, sys, zlib
side = int(sys.argv[1])
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
z = zlib.compressobj(9)
row = b"\0" * (1 + 3 * side)
data = b"".join(z.compress(row) for _ in range(side)) + z.flush()
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
    + chunk(b"IDAT", data) + chunk(b"IEND", b""))' 5600 >"$SERVER/cover"
export XDG_CACHE_HOME="$E2E_TMP/cache-cover-pixels"
start_player "$PLAIN/plain.cue"
wait_for "title with a cover of 5600 x 5600 pixels" "First Light" 8 meta xesam:title
sleep 2
[ -z "$(meta mpris:artUrl)" ] || fail "a cover of 5600 x 5600 pixels was shown: $(meta mpris:artUrl)"
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$PLAYER_PID/status")
[ "$peak" -lt 100000 ] || fail "a cover of 5600 x 5600 pixels took the player to $peak kB"
quit_at_once "cover of 5600 x 5600 pixels"
png 1200 >"$SERVER/cover"
export XDG_CACHE_HOME="$E2E_TMP/cache-cover-large"
start_player "$PLAIN/plain.cue"
wait_for "a large cover" "file://$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img" 8 meta mpris:artUrl
quit_at_once "large cover"
stored=$(png_size "$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img")
[ "$stored" = 500x500 ] || fail "a cover of 1200 x 1200 pixels was kept at $stored"
echo "ok: a cover declaring 5600 x 5600 pixels is refused (peak $peak kB), one of 1200 x 1200 kept at $stored"

# --- Links in the cache are never written or read through: a disc folder that links to
# another folder, and a cover that links to another file, leave both as they were.
png 2 >"$SERVER/cover"
export XDG_CACHE_HOME="$E2E_TMP/cache-links"
ELSEWHERE="$E2E_TMP/elsewhere"
mkdir -p "$ELSEWHERE" "$XDG_CACHE_HOME/rizur-player/covers"
echo kept >"$ELSEWHERE/victim"
ln -s "$ELSEWHERE" "$XDG_CACHE_HOME/rizur-player/discs"
ln -s "$ELSEWHERE/victim" "$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img"
start_player "$PLAIN/plain.cue"
wait_for "title with links in the cache" "First Light" 8 meta xesam:title
wait_for "cover with links in the cache" "file://$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img" 8 meta mpris:artUrl
quit_at_once "links in the cache"
[ "$(cat "$ELSEWHERE/victim")" = kept ] || fail "the linked file was written: $(head -c 80 "$ELSEWHERE/victim")"
[ "$(ls -A "$ELSEWHERE")" = victim ] || fail "the cache wrote into a linked folder: $(ls -A "$ELSEWHERE")"
echo "ok: a linked folder and a linked cover in the cache are left as they were"

# --- A damaged cover in the cache is dropped without a word on stderr and fetched again.
export XDG_CACHE_HOME="$E2E_TMP/cache-damaged-cover"
start_player "$PLAIN/plain.cue"
wait_for "cover to damage" "file://$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img" 8 meta mpris:artUrl
quit_at_once "cover to damage"
truncate -s -20 "$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img"
logged=$(wc -l <"$E2E_TMP/player.log")
: >"$SERVER/requests.log"
start_player "$PLAIN/plain.cue"
wait_for "cover fetched again" "file://$XDG_CACHE_HOME/rizur-player/covers/$RELEASE.img" 8 meta mpris:artUrl
quit_at_once "damaged cover"
grep -q "^/release/$RELEASE" "$SERVER/requests.log" || fail "the damaged cover was not fetched again"
said=$(tail -n +$((logged + 1)) "$E2E_TMP/player.log")
[ -z "$said" ] || fail "a damaged cover in the cache wrote on stderr: $said"
echo "ok: a damaged cover in the cache is dropped quietly and fetched again"
