#!/usr/bin/env bash
# Checks the source tree without building it: every C++ file is formatted as .clang-format says,
# and each folder includes only what its INCLUDES file allows (tools/check-includes.py), so
# that the layering holds by more than discipline. Exits 1 with the offending lines.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}" 2>"${TMPDIR:-/tmp}/format.$$"; then
    grep -E '^[^ ].*(error|warning):' "${TMPDIR:-/tmp}/format.$$" | cut -d: -f1 | sort -u |
        sed 's/^/not formatted (run clang-format -i): /'
    status=1
fi
rm -f "${TMPDIR:-/tmp}/format.$$"

# Each folder includes only what its INCLUDES file (and those above it) allow.
python3 tools/check-includes.py . || status=1
exit $status
