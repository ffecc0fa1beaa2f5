#!/usr/bin/env bash
# Checks the source tree without building it: every C++ file is formatted as .clang-format says,
# and each folder includes only what its layer may, so that the layering holds by more than
# discipline. Exits 1 with the offending lines.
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

# folder[!sub-folder left out];what it must not include (an extended regex over the included
# name);why
rules=(
    'player;^(Q|qt|cdio/);the window'"'"'s handlers speak only the framework'"'"'s classes'
    'platform/ui;^(platform/(mci|media|web)/|player/|cdio/);the window framework knows nothing of the CD'
    'platform/mci;^(platform/(ui|media|web)/|player/|QtWidgets|QWidget|QApplication|QPainter);the command interface and the driver draw nothing'
    'platform/mci!platform/mci/qt;^(Q|qt|platform/mci/qt/);the command interface and the driver link no Qt: only their notices'"'"' GUI side does'
    'platform/media;^(platform/mci/cdaudio/|cdio/|player/);the media component reaches any device through the command interface'
    'platform/web;^(platform/(mci|media)/|player/|cdio/);opening the browser has nothing to do with the CD'
)
for rule in "${rules[@]}"; do
    IFS=';' read -r scope forbidden why <<<"$rule"
    folder=${scope%%!*}
    pathspecs=("$folder/*.cpp" "$folder/*.h")
    [[ $scope == *!* ]] && pathspecs+=(":(exclude)${scope#*!}/*")
    while IFS= read -r hit; do
        echo "layering: $hit ($why)"
        status=1
    done < <(git ls-files "${pathspecs[@]}" | while read -r file; do
        sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/p' "$file" |
            { grep -E "$forbidden" || true; } | sed "s|^|$file includes |"
    done)
done
exit $status
