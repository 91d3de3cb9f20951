#!/usr/bin/env bash
# Installs what is needed, checks the format and the layers, builds everything with
# warnings as errors and runs every test, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows tests under Wine, a short
# fuzzing run, and clang-tidy over the program's sources.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
jobs="$(nproc)"

echo "== Format and layers =="
scripts/check-format.sh
scripts/check-layers.sh

echo "== Build (warnings are errors) and test =="
scripts/build.sh build -DTOLVIK_WERROR=ON
ctest --test-dir build --output-on-failure --parallel "$jobs"

echo "== Build and test with sanitizers =="
scripts/build.sh build-asan -DTOLVIK_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
scripts/test-windows.sh

echo "== Fuzz the parsers, the download and the history =="
# Nine targets at 13 s keep the two minutes six targets had at 20 s.
scripts/fuzz.sh 13

echo "== clang-tidy =="
scripts/check-tidy.sh build
