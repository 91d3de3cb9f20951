#!/usr/bin/env bash
# The Windows program, cross-built with MinGW-w64 and tested under Wine, headless, in a
# fresh Wine prefix:
#   1. the Windows half of the platform layer, alone (build-win/platform);
#   2. the whole program and its Windows suites (scripts/build-windows.sh build-win):
#      data, device, command-line tool, widgets (offscreen); then the download fault
#      table: the tool downloads from the Linux simulator through a COM port mapped to
#      its pseudo-terminal (scripts/test-windows-downloads.sh);
#   3. the installer (scripts/package-windows.sh) installed, used and uninstalled
#      (scripts/test-windows-installer.sh).
# The simulator and the reference download are the Linux build's (TOLVIK_LINUX_BUILD,
# default build). Prints how long each part took.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

PACKAGES=(cmake ninja-build ccache googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine
          socat nsis xvfb xauth xdotool imagemagick fonts-dejavu-core)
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
cmake -S platform/win -B build-win/platform -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
cmake --build build-win/platform --parallel "$(nproc)"

echo "== Windows program: cross build =="
scripts/build-windows.sh build-win
linux_build="${TOLVIK_LINUX_BUILD:-build}"
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
    cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$linux_build" --target tolvik-zelmo-sim tolvik-zelmo-cli >/dev/null
sim="$(realpath "$linux_build/tools/sim/tolvik-zelmo-sim")"
linux_cli="$(realpath "$linux_build/tools/cli/tolvik-zelmo-cli")"
echo "Built in $((SECONDS - started)) s"

echo "== Windows tests under Wine =="
# No display: nothing may open a window. A fresh prefix each run, inside the build folder.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEARCH=win64
export WINEPREFIX="$PWD/build-win/wine-prefix"
echo_pid=""
stop_wine() {
    wineserver -k >/dev/null 2>&1 || true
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
# Wine hides variables named QT_* from Windows programs; WINEQT_* reach them as QT_*.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
# A persistent server makes every test start quickly. Wine's own background processes
# start with the first program: start them here, away from ctest's output pipes, which
# they would otherwise hold open.
wineserver -p
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
tests_started=$SECONDS
ctest --test-dir build-win/platform --output-on-failure --timeout 120
ctest --test-dir build-win/app --output-on-failure --timeout 300
scripts/test-windows-downloads.sh build-win/app/bin/tolvik-zelmo-cli.exe "$sim" "$linux_cli" build-win/downloads
echo "Windows suites and downloads ran in $((SECONDS - tests_started)) s"
kill "$echo_pid" 2>/dev/null || true
echo_pid=""
wineserver -k >/dev/null 2>&1 || true

echo "== Windows installer =="
scripts/package-windows.sh build-win | tail -1
scripts/test-windows-installer.sh build-win "$sim" "$linux_cli"
echo "Windows part took $((SECONDS - started)) s"
