#!/usr/bin/env bash
# The credit button opens the maker's web page in the desktop's default browser: a stand-in
# browser registered for web addresses records what it was given. With no browser at all, the
# button does nothing visible and the player goes on working.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
ADDRESS="https://dod-entertainment.example/"
unset BROWSER
start_display
start_sound

# The stand-in browser and its registration as the user's handler for web addresses.
OPENED="$E2E_TMP/opened.txt"
touch "$OPENED"
mkdir -p "$HOME/.local/share/applications"
cat >"$E2E_TMP/stand-in-browser" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>"$OPENED"
STANDIN
chmod +x "$E2E_TMP/stand-in-browser"
cat >"$HOME/.local/share/applications/stand-in-browser.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Stand-in browser
Exec=$E2E_TMP/stand-in-browser %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;
DESKTOP
xdg-mime default stand-in-browser.desktop x-scheme-handler/http x-scheme-handler/https

# Waits up to 10 s for the stand-in to have been started $1 times in all, then a little
# longer to see that no further start comes.
expect_opened() {
    for _ in $(seq 100); do
        [ "$(wc -l <"$OPENED")" -ge "$1" ] && break
        sleep 0.1
    done
    sleep 1
    local expected
    expected=$(for _ in $(seq "$1"); do echo "$ADDRESS"; done)
    [ "$(cat "$OPENED")" = "$expected" ] ||
        fail "$2: the browser got [$(tr '\n' ' ' <"$OPENED")], expected $1 x $ADDRESS"
    echo "ok: $2"
}

start_player "$DISC/demo.cue"
press "$WIN" Return
expect_opened 1 "Enter right after start-up opens the maker's page"
click_on web
expect_opened 2 "a click on the credit button opens it once more"
quit_player

# No browser: the registration is gone and the system's own folders hold none either.
rm -f "$HOME/.local/share/applications/stand-in-browser.desktop" "$HOME/.config/mimeapps.list"
mkdir -p "$E2E_TMP/no-share" "$E2E_TMP/no-config"
export XDG_DATA_DIRS="$E2E_TMP/no-share" XDG_CONFIG_DIRS="$E2E_TMP/no-config"
start_player "$DISC/demo.cue"
windows_before=$(xdotool search --onlyvisible --name '' | sort | tr '\n' ' ')
press "$WIN" Return
sleep 3
windows_after=$(xdotool search --onlyvisible --name '' | sort | tr '\n' ' ')
[ "$windows_after" = "$windows_before" ] || fail "a window appeared after Enter with no browser"
[ "$(wc -l <"$OPENED")" = 2 ] || fail "the unregistered stand-in was started"
kill -0 "$PLAYER_PID" 2>/dev/null || fail "the player ended after Enter with no browser"
click_on play
sleep 0.5
record 0.5 "$E2E_TMP/playing.raw" 2
sector_of "$E2E_TMP/playing.raw" "$DISC/demo.bin" >/dev/null ||
    fail "PLAY did not play after the failed open"
quit_player
echo "ok: with no browser, Enter shows nothing and the player goes on playing and quits cleanly"
