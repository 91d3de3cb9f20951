#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's own sources, using the compile
# commands of a configured build: scripts/check-tidy.sh BUILD_DIR [FILE-REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
regex="${2:-^$(pwd)/(platform|app|data|device|ui|tools)/.*\.cpp$}"
[ -f "$build/compile_commands.json" ] || { echo "No compile commands in $build: configure it first."; exit 2; }
# The generated sources (moc, resources) need the build to have run once.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$regex" >"$out" 2>&1; then
    grep -E "(warning|error):" "$out" | grep -v "^Suppressed\|warnings generated" | sort -u || true
    echo "clang-tidy: findings above."
    exit 1
fi
echo "clang-tidy: no findings."
