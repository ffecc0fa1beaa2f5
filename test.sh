#!/usr/bin/env bash
# Installs what is missing, checks the formatting and layering of the source, builds, and runs
# every test: unit and window tests (offscreen), end-to-end tests of the real player (private X
# server, sound server and session bus), and a bounded fuzzing run of every reader of outside
# bytes (layouts, cue sheets, TOC files, NRG images).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh default
tools/check-source.sh
# The real-time test (label "realtime", see tests/CMakeLists.txt) runs alone, after the rest.
ctest --preset default -j2 -LE realtime
ctest --preset default -L realtime
tools/fuzz.sh "${RIZUR_FUZZ_SECONDS:-20}"
