#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player: on the disc or image named as the
# argument, else on the default CD drive, else (no drive on this machine) on the demo disc.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh default
if [ $# -eq 0 ] && ! ls /dev/sr[0-9]* /dev/cdrom >/dev/null 2>&1; then
    echo "No CD drive found: playing the demo disc (build/demo-disc/demo.cue)."
    set -- build/demo-disc/demo.cue
fi
exec build/rizur-player "$@"
