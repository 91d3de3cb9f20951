#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each for SECONDS
# (default 60) on a scratch copy of its seed corpus. Exits non-zero on any finding.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (all targets without names)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/install-deps.sh clang libclang-rt-14-dev

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTOLVIK_FUZZ=ON -DTOLVIK_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --parallel 2

# Largest inputs worth trying, near the biggest real file of each kind.
declare -A max_len=(
    [CompressedLines]=32768 [DumpText]=65536 [ReplyFraming]=4200
    [IniText]=4096 [DownloadFileName]=256 [OutdoorCsv]=16384
    [PortDiscovery]=2048 [Download]=8192 [HistoryMerge]=16384
)
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    targets=(CompressedLines DumpText ReplyFraming IniText DownloadFileName OutdoorCsv
             PortDiscovery Download HistoryMerge)
fi
scratch="$(mktemp -d)"
failed=0
for target in "${targets[@]}"; do
    [ -n "${max_len[$target]:-}" ] || { echo "No fuzz target $target"; exit 2; }
    corpus="$scratch/corpus-$target"
    artifacts="$scratch/artifacts-$target/"
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$target"/* "$corpus"/
    # Past findings are inputs worth mutating too.
    if [ -d fuzz/regressions/"$target" ]; then cp fuzz/regressions/"$target"/* "$corpus"/; fi
    log="$scratch/$target.log"
    echo "== fuzz $target (${seconds}s)"
    if build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 \
        "$corpus" >"$log" 2>&1; then
        # The last status line: executions, coverage, corpus.
        grep -E '^#[0-9]+' "$log" | tail -n 1 || true
        grep -E 'stat::average_exec_per_sec' "$log" || true
    else
        failed=1
        tail -n 40 "$log"
    fi
    for finding in "$artifacts"*; do
        [ -e "$finding" ] || continue
        failed=1
        echo "FINDING in $target: $finding (replay: build-fuzz/fuzz/fuzz_$target $finding)"
    done
done
if [ "$failed" -ne 0 ]; then
    echo "Fuzzing found problems; inputs and logs are kept in $scratch"
    exit 1
fi
rm -rf "$scratch"
