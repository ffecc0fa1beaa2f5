#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time (default 30 s; ./test.sh gives
# 20, or RIZUR_FUZZ_SECONDS) from its seed corpus. Findings are written to
# build-fuzz/findings/; any crash, leak or hang fails the run.
# This is also the Clang build that checks the driver's locks, so it builds the driver whole.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz >/dev/null
# target:corpus folder
fuzzers=(layout_fuzzer:tests/fuzz/corpus/layout cuesheet_fuzzer:tests/cdaudio/cuesheet-corpus
         nrg_fuzzer:tests/cdaudio/nrg-corpus tocfile_fuzzer:tests/cdaudio/tocfile-corpus
         answer_fuzzer:tests/titles/answer-corpus cover_fuzzer:tests/titles/cover-corpus)
targets=("${fuzzers[@]%%:*}")
cmake --build --preset fuzz --target "${targets[@]}" rizur_mci rizur_cdaudio
mkdir -p build-fuzz/findings
for entry in "${fuzzers[@]}"; do
    t=${entry%%:*}
    corpus=${entry#*:}
    work=$(mktemp -d)
    cp -r "$corpus"/. "$work"/
    echo "fuzzing $t for ${seconds}s"
    binary=$(find build-fuzz/tests -type f -name "$t" -perm -u+x | head -n1)
    QT_QPA_PLATFORM=offscreen "$binary" "$work" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/$t- -print_final_stats=1 \
        2>build-fuzz/findings/$t.log || { tail -40 build-fuzz/findings/$t.log; exit 1; }
    grep -E 'stat::number_of_executed_units' build-fuzz/findings/$t.log || true
    rm -rf "$work"
done
echo "fuzzing: no findings"
