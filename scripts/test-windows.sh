#!/usr/bin/env bash
# Cross-builds the Windows half of the platform layer with MinGW-w64 into build-win/ and
# runs its tests under Wine, headless, in a fresh Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build googletest g++-mingw-w64-x86-64 wine socat)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

echo "== Windows platform layer: cross build =="
cmake -S platform/win -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
cmake --build build-win --parallel "$(nproc)"

echo "== Windows platform layer: tests under Wine =="
# No display: nothing may open a window. A fresh prefix each run, inside the build folder.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEARCH=win64
export WINEPREFIX="$PWD/build-win/wine-prefix"
echo_pid=""
stop_wine() {
    wineserver -k 2>/dev/null || true
    [ -n "$echo_pid" ] && kill "$echo_pid" 2>/dev/null || true
}
stop_wine
rm -rf "$WINEPREFIX"
trap stop_wine EXIT
timeout 300 wineboot -u >/dev/null 2>&1
timeout 120 wineserver -w

# COM5 is one end of a pseudo-terminal pair; on the other end a Linux process echoes.
com_link="$PWD/build-win/com5-pty"
rm -f "$com_link"
socat pty,raw,echo=0,link="$com_link" SYSTEM:cat 2>/dev/null &
echo_pid=$!
for _ in $(seq 50); do [ -e "$com_link" ] && break; sleep 0.1; done
if [ -e "$com_link" ]; then
    ln -sfn "$com_link" "$WINEPREFIX/dosdevices/com5"
    export TOLVIK_TEST_COM_PORT=COM5
else
    echo "No pseudo-terminal for COM5: the COM port test will be skipped"
fi
# A persistent server makes every test start quickly. Wine's own background processes
# start with the first program: start them here, away from ctest's output pipes, which
# they would otherwise hold open.
wineserver -p
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir build-win --output-on-failure --timeout 120
