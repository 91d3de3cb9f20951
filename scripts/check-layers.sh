#!/usr/bin/env bash
# Checks that every source includes only the folders its layer may use:
#   platform <- app <- data <- device <- chart <- ui <- tools
# app/Main.cpp is the composition root and may include everything; tests, benchmarks
# and fuzz targets stand outside the layers. Usage: scripts/check-layers.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# folder (longest match first) | the include prefixes it may use
rules=(
    "platform/win|platform/win/"
    "platform|platform/"
    "app|app/ platform/"
    "data|data/ app/ platform/"
    "device|device/ data/ app/ platform/"
    "ui/chart|ui/chart/ data/ app/ platform/"
    "ui/widgets|ui/widgets/ ui/chart/ device/ data/ app/ platform/"
    "ui/dialogs|ui/dialogs/ ui/widgets/ ui/chart/ device/ data/ app/ platform/"
    "ui/pages|ui/pages/ ui/dialogs/ ui/widgets/ ui/chart/ device/ data/ app/ platform/"
    "ui/webnews|ui/webnews/ ui/pages/ ui/dialogs/ ui/widgets/ ui/chart/ device/ data/ app/ platform/"
    "ui/textnews|ui/textnews/ ui/pages/ ui/dialogs/ ui/widgets/ ui/chart/ device/ data/ app/ platform/"
    "ui|ui/ device/ data/ app/ platform/"
    "tools/publish|tools/publish/ data/ app/ platform/"
    "tools|tools/ ui/chart/ device/ data/ app/ platform/"
)
# The composition root sees everything.
exempt=(app/Main.cpp)

allowed_for() {
    local file="$1" rule folder
    for rule in "${rules[@]}"; do
        folder="${rule%%|*}"
        if [[ "$file" == "$folder/"* ]]; then
            echo "${rule#*|}"
            return 0
        fi
    done
    return 1
}

failures=0
while IFS= read -r file; do
    for e in "${exempt[@]}"; do [[ "$file" == "$e" ]] && continue 2; done
    allowed="$(allowed_for "$file")" || continue
    while IFS=: read -r line include; do
        ok=0
        for prefix in $allowed; do
            [[ "$include" == "$prefix"* ]] && { ok=1; break; }
        done
        # A header beside the source, without a folder, is the file's own.
        [[ "$include" != */* ]] && ok=1
        if [[ $ok -eq 0 ]]; then
            echo "$file:$line: includes \"$include\", which its layer may not use (allowed: $allowed)"
            failures=$((failures + 1))
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find platform app data device ui tools -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [[ $failures -gt 0 ]]; then
    echo "Layer check: $failures include(s) out of place."
    exit 1
fi
echo "Layer check: every include is in its layer."
