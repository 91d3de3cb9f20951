#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [BUILD_DIR] (default build-package).
# A Release build without the tests; prints the path of the .deb on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-package}"
scripts/install-deps.sh
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVIK_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
rm -f "$dir"/tolvik-zelmo_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb="$(ls "$dir"/tolvik-zelmo_*.deb)"
realpath "$deb"
