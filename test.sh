#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and window tests (offscreen),
# end-to-end tests of the real player (private X server and sound server), and a bounded
# fuzzing run of the layout and cue-sheet readers.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh default
# Real-time playback into the sound server is compared bit for bit: it runs alone, so another
# test's load cannot put a gap into the sound.
realtime='RealOutput\.PlaysTheImageBitExact'
ctest --preset default -j2 -E "$realtime"
ctest --preset default -R "$realtime"
tools/fuzz.sh "${RIZUR_FUZZ_SECONDS:-30}"
