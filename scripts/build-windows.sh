#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows with MinGW-w64 and the cross-built
# Qt: scripts/build-windows.sh [DIR] (default build-win) [cmake options...]
#   DIR/qt-6.4.2-mingw64   Qt, unpacked from ../shared/toolchains or taken from QT_MINGW_DIR
#   DIR/app                the build; its bin/ holds the .exe files with their DLLs
# Builds tolvik-zelmo.exe, tolvik-zelmo-cli.exe and the Windows test suites, with
# warnings as errors. TOLVIK_JOBS sets the parallel jobs (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-win}"
[ $# -gt 0 ] && shift
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
qt_version=6.4.2
archive="../shared/toolchains/qt-$qt_version-mingw64.tar.xz"

if [ -n "${QT_MINGW_DIR:-}" ]; then
    qt="$QT_MINGW_DIR"
elif [ -f "$archive" ]; then
    qt="$dir/qt-$qt_version-mingw64"
    # Unpacked again when the archive is newer than the copy.
    if [ ! -f "$qt/.unpacked" ] || [ "$archive" -nt "$qt/.unpacked" ]; then
        rm -rf "$qt"
        tar -xJf "$archive" -C "$dir"
        touch "$qt/.unpacked"
    fi
else
    cat >&2 <<MSG
No Qt for MinGW: neither QT_MINGW_DIR nor $archive exists.
Build it (as root on Debian 12, about 17 minutes on 2 cores) with the project's recipe:
    scripts/build-qt-mingw.sh all
which writes qt-$qt_version-mingw64.tar.xz; put it in ../shared/toolchains/, or unpack it
and set QT_MINGW_DIR to the unpacked folder.
MSG
    exit 1
fi
[ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "No Qt 6 in $qt" >&2; exit 1; }

# Paths relative to the checkout, so that other checkouts of the tree share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
cmake -S . -B "$dir/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
    -DTOLVIK_MINGW_SHARED_RUNTIME=ON \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DTOLVIK_WERROR=ON "$@" >/dev/null
cmake --build "$dir/app" --parallel "${TOLVIK_JOBS:-$(nproc)}"
