#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh default
exec build/rizur-player "$@"
