#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time (default 30 s) from its seed
# corpus. Findings are written to build-fuzz/findings/; any crash, leak or hang fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz >/dev/null
targets=(layout_fuzzer)
cmake --build --preset fuzz --target "${targets[@]}"
mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
    corpus=tests/fuzz/corpus/${t%_fuzzer}
    work=$(mktemp -d)
    cp -r "$corpus"/. "$work"/
    echo "fuzzing $t for ${seconds}s"
    QT_QPA_PLATFORM=offscreen build-fuzz/tests/fuzz/$t "$work" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/$t- -print_final_stats=1 \
        2>build-fuzz/findings/$t.log || { tail -40 build-fuzz/findings/$t.log; exit 1; }
    grep -E 'stat::number_of_executed_units' build-fuzz/findings/$t.log || true
    rm -rf "$work"
done
echo "fuzzing: no findings"
