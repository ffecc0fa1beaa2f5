#!/usr/bin/env bash
# The Debian package, as a user gets it: built by CPack from the build, clean under lintian, its
# desktop entry, AppStream data and manual page valid, its icons the 32 x 32 picture in every
# size, a scalable one and those above 32 px drawn sharp from it, and its player starting on the
# demo disc and ending cleanly on SIGTERM, and loading its network module for a disc without
# titles.
# As root in CI ($CI set) it is also installed with apt, run from /usr/bin, and removed again.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$1")
DISC="$BUILD/demo-disc"

cpack -G DEB -B "$E2E_TMP/out" --config "$BUILD/CPackConfig.cmake" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; fail "cpack could not build the package"; }
DEB=$(ls "$E2E_TMP"/out/rizur-player_*_*.deb)

lintian --no-tag-display-limit "$DEB" >"$E2E_TMP/lintian.log" 2>&1 || true
if grep -E '^E: ' "$E2E_TMP/lintian.log" >&2; then fail "lintian reports errors"; fi

ROOT="$E2E_TMP/root"
dpkg-deb -x "$DEB" "$ROOT"
desktop-file-validate "$ROOT/usr/share/applications/rizur-player.desktop" ||
    fail "the desktop entry is not valid"
grep -q '^Exec=rizur-player %u$' "$ROOT/usr/share/applications/rizur-player.desktop" ||
    fail "the desktop entry does not pass a file or disc to the player"
for type in application/x-cue application/x-cdrdao-toc application/x-nrg x-content/audio-cdda; do
    grep -q "^MimeType=.*$type;" "$ROOT/usr/share/applications/rizur-player.desktop" ||
        fail "the desktop entry does not offer the player for $type"
done
appstreamcli validate --no-net "$ROOT"/usr/share/metainfo/*.metainfo.xml >"$E2E_TMP/as.log" 2>&1 ||
    { cat "$E2E_TMP/as.log" >&2; fail "the AppStream data is not valid"; }
[ "$(lexgrog "$ROOT/usr/share/man/man1/rizur-player.1.gz")" != "" ] || fail "no manual page"
zcat "$ROOT/usr/share/man/man1/rizur-player.1.gz" | grep -q 'cdda://sr0' ||
    fail "the manual page is not the --help text"
zcat "$ROOT/usr/share/man/man1/rizur-player.1.gz" | grep -q '^\.SH "EXIT STATUS"$' ||
    fail "the manual page has no EXIT STATUS section"
zcat "$ROOT/usr/share/man/man1/rizur-player.1.gz" | grep -q '^\.SH "\?PRE-EMPHASIS' ||
    fail "the manual page does not say what the player does with pre-emphasis"
python3 "$E2E_TOOLS/icons.py" "$ROOT/usr/share/icons/hicolor" 16 22 24 32 48 64 128 256 ||
    fail "the icons are not the application icon, sharp, in every size"

# The packaged binary itself, on the demo disc.
PLAYER="$ROOT/usr/bin/rizur-player"
[ "$("$PLAYER" --version)" = "rizur-player $(dpkg-deb -f "$DEB" Version)" ] ||
    fail "the packaged player's version is not the package's"
start_display
start_sound
start_player "$DISC/demo.cue"
kill -TERM "$PLAYER_PID"
expect_end "the packaged player, SIGTERM" 0 5

# The binary is a launcher that binds the C library alone; the program it loads is in the
# package's library folder.
PROGRAM=$(find "$ROOT/usr/lib" -name rizur-player.so)
[ -n "$PROGRAM" ] || fail "the package has no program library"
[ "$(readelf -d "$PLAYER" | grep -c NEEDED)" = 1 ] || fail "the packaged binary binds more than the C library"

# The disc lookup's network side is a module of the package, not bound at load: a disc without
# titles of its own has the packaged player load it from the package's library folder.
MODULE=$(find "$ROOT/usr/lib" -name rizur-network.so)
[ -n "$MODULE" ] || fail "the package has no network module"
! ldd "$PROGRAM" | grep -q libQt6Network || fail "the packaged player binds the network library at load"
PLAIN="$E2E_TMP/plain"
mkdir -p "$PLAIN"
grep -v -E '^ *(TITLE|PERFORMER)' "$DISC/demo.cue" >"$PLAIN/plain.cue"
ln -s "$(realpath "$DISC/demo.bin")" "$PLAIN/demo.bin"
start_session_bus
start_player "$PLAIN/plain.cue"
for _ in $(seq 50); do grep -q "$MODULE" "/proc/$PLAYER_PID/maps" && break; sleep 0.1; done
grep -q "$MODULE" "/proc/$PLAYER_PID/maps" || fail "the packaged player did not load $MODULE"
kill -TERM "$PLAYER_PID"
wait_exit "$PLAYER_PID" 5
[ "$E2E_RC" = 0 ] || fail "the packaged player with its network module ended with $E2E_RC"

if [ -n "${CI:-}" ] && [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq "$DEB" >"$E2E_TMP/apt.log" 2>&1 ||
        { cat "$E2E_TMP/apt.log" >&2; fail "apt could not install the package"; }
    PLAYER=/usr/bin/rizur-player
    start_player "$DISC/demo.cue"
    kill -TERM "$PLAYER_PID"
    expect_end "the installed player, SIGTERM" 0 5
    apt-get remove -y -qq --purge rizur-player >>"$E2E_TMP/apt.log" 2>&1 ||
        fail "apt could not remove the package"
    [ ! -e /usr/bin/rizur-player ] && [ ! -e /usr/share/applications/rizur-player.desktop ] ||
        fail "files of the package are left after its removal"
fi
echo "package: built, valid, starts and ends cleanly"
