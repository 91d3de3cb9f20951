#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DTOLVIK_BUILD_TESTS=OFF
exec build/tolvik-zelmo "$@"
