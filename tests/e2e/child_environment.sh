#!/usr/bin/env bash
# The programs the player starts get the user's environment: a stand-in browser named by
# $BROWSER records its environment when the credit button opens the maker's page, and it is
# the one the player was started with. What the player sets for its own toolkit (no
# high-density scaling, no shared memory) is not in it unless the user had set it, and then
# with the user's value.
source "$(dirname "$0")/lib.sh"
PLAYER=$1
DISC="$(dirname "$PLAYER")/demo-disc"
start_display
start_sound

# No handler registered for web addresses, here or in the system's folders: the desktop's
# opener falls back to $BROWSER.
mkdir -p "$E2E_TMP/no-share" "$E2E_TMP/no-config"
export XDG_DATA_DIRS="$E2E_TMP/no-share" XDG_CONFIG_DIRS="$E2E_TMP/no-config"
RECORDED="$E2E_TMP/browser.env"
cat >"$E2E_TMP/stand-in-browser" <<STANDIN
#!/bin/sh
env -0 >"$RECORDED.part" && mv "$RECORDED.part" "$RECORDED"
STANDIN
chmod +x "$E2E_TMP/stand-in-browser"
export BROWSER="$E2E_TMP/stand-in-browser"

# An environment as `env -0` lists it: one variable a line, sorted, without those that a shell
# sets for itself.
listing() { tr '\0' '\n' <"$1" | grep -vE '^(_|PWD|OLDPWD|SHLVL)=' | sort; }

# check_environment WHAT [NAME=VALUE...]: starts the player with the variables added to the
# test's environment, opens the maker's page and compares the browser's environment with the
# player's.
check_environment() {
    local what=$1 assignment
    shift
    for assignment in "$@"; do export "$assignment"; done
    env -0 >"$E2E_TMP/given"
    rm -f "$RECORDED"
    start_player "$DISC/demo.cue"
    for assignment in "$@"; do unset "${assignment%%=*}"; done
    press "$WIN" Return
    for _ in $(seq 100); do [ -e "$RECORDED" ] && break; sleep 0.1; done
    [ -e "$RECORDED" ] || fail "$what: the browser was not started"
    diff <(listing "$E2E_TMP/given") <(listing "$RECORDED") >"$E2E_TMP/diff" ||
        fail "$what: the browser's environment is not the player's: $(cat "$E2E_TMP/diff")"
    quit_player "$what: Quit"
    echo "ok: $what"
}

check_environment "with none of the toolkit's settings set by the user, none reaches the browser"
check_environment "the user's own values reach the browser unchanged" \
    QT_ENABLE_HIGHDPI_SCALING=1 QT_XCB_NO_MITSHM=0
check_environment "a value the user set empty reaches it set and empty" QT_ENABLE_HIGHDPI_SCALING=
