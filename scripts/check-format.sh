#!/usr/bin/env bash
# Fails when a C++ source differs from .clang-format; lists the files that do.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find app data device platform tools tests bench fuzz ui -name '*.cpp' -o -name '*.h')
fi
# One run over every file; each difference is reported as "FILE:LINE:COL: error: ...".
if ! report="$(clang-format --dry-run --Werror "${files[@]}" 2>&1)"; then
    echo "Not formatted as .clang-format asks (run: clang-format -i FILE):"
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /'
    exit 1
fi
echo "Format: ${#files[@]} files as .clang-format asks"
