#!/usr/bin/env bash
# The player writes no file: through a session of start-up, play, pause and Quit, nothing
# under its home folder (settings, caches, data) or in the working folder is created, changed
# or removed, and the system-call trace shows no open for writing and no file made, renamed
# or removed outside device nodes, /proc and the runtime folder's sockets. /dev/shm holds
# files, not devices, so it counts as a place where files are written.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
start_display
start_sound
# The player gets a home of its own, apart from the one where the window manager and the
# sound server keep their files.
export HOME="$E2E_TMP/player-home"
WORK="$E2E_TMP/work"
mkdir -p "$WORK" "$HOME/.config" "$HOME/.cache" "$HOME/.local/share"
# A desktop session's home holds the sound client's cookie already; without one the sound
# client library (any program's, not ours) would create it on first connection.
mkdir -p "$HOME/.config/pulse"
head -c 256 /dev/urandom >"$HOME/.config/pulse/cookie"
cd "$WORK"

listing() { find "$HOME" "$WORK" /dev/shm -printf '%p %s %T@\n' 2>/dev/null | sort; }
listing >"$E2E_TMP/before.txt"

TRACE="$E2E_TMP/trace.txt"
# One trace file per thread (-ff): calls of threads running side by side are then never split
# into "unfinished" and "resumed" halves, so each call stands on one line with its result.
PLAYER_TRACED=(strace -ff -qq -e trace=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,truncate,link,symlink -o "$TRACE" "$PLAYER")
"${PLAYER_TRACED[@]}" "$DISC/demo.cue" >"$E2E_TMP/player.log" 2>&1 &
PLAYER_PID=$!
WIN=$(wait_window "$PLAYER_WINDOW" 30) || fail "the player window did not show"
client_origin "$WIN"
sleep 1.5
click_on play
sleep 2
click_on paws
sleep 1
click_on quit
expect_end "Quit" 0 20

listing >"$E2E_TMP/after.txt"
faults=0
if ! diff "$E2E_TMP/before.txt" "$E2E_TMP/after.txt" >&2; then
    echo "files under the home, working or shared-memory folder were created or changed" >&2
    faults=1
fi

# Opens for writing or creating, and calls that make, rename or remove a name, outside the
# places where a desktop program talks to devices and servers.
writes=$(cat "$TRACE".* |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^(creat|rename|unlink|mkdir|truncate|link|symlink)' |
    grep -v ' = -1 ' | grep -vE '"(/dev/[^s]|/dev/s[^h]|/proc/|'"$XDG_RUNTIME_DIR"'/)' | sort -u || true)
if [ -n "$writes" ]; then
    echo "the player wrote to files:" >&2
    echo "$writes" >&2
    faults=1
fi
[ "$faults" = 0 ] || fail "the player wrote files"
echo "ok: no file written through start, play, pause and Quit"
