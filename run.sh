#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player: on the disc or image named as the
# argument, else on the default CD drive, else (no drive on this machine) on the demo disc.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh default
# Any one of the usual drive nodes will do; a machine may have /dev/sr0 without /dev/cdrom.
has_drive() {
    local node
    for node in /dev/sr[0-9]* /dev/cdrom; do [ -e "$node" ] && return 0; done
    return 1
}
if [ $# -eq 0 ] && ! has_drive; then
    echo "No CD drive found: playing the demo disc (build/demo-disc/demo.cue)."
    set -- build/demo-disc/demo.cue
fi
exec build/rizur-player "$@"
