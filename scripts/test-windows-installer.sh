#!/usr/bin/env bash
# Tests the Windows installer under Wine in a fresh prefix:
#   scripts/test-windows-installer.sh [DIR] [SIMULATOR LINUX_CLI]   (default build-win,
#   the build folder's simulator and command-line tool)
# silent install; the installed command-line tool's --version, a download from the Linux
# simulator through COM5 and the history over it; silent uninstall, which keeps the
# user's data.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$(cd "${1:-build-win}" && pwd)"
sim="${2:-$PWD/build/tools/sim/tolvik-zelmo-sim}"
linux_cli="${3:-$PWD/build/tools/cli/tolvik-zelmo-cli}"
version="$(sed -n 's/^project(TolvikZelmo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
setup="$dir/TolvikZelmo-$version-setup.exe"
shots="$dir/screenshots"
[ -f "$setup" ] || { echo "No installer: run scripts/package-windows.sh first" >&2; exit 1; }

unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEARCH=win64
export WINEPREFIX="$dir/wine-install-prefix"
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    wineserver -k >/dev/null 2>&1 || true
}
cleanup
rm -rf "$WINEPREFIX" "$shots"
mkdir -p "$shots"
trap cleanup EXIT
timeout 300 wineboot -u >/dev/null 2>&1
timeout 120 wineserver -w
wineserver -p >/dev/null 2>&1

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
drive_c="$WINEPREFIX/drive_c"
program="$drive_c/Program Files/Tolvik Zelmo"
user="${USER:-$(id -un)}"
user_data="$drive_c/users/$user/AppData/Roaming/Brisquay Systems/Tolvik Zelmo"
[ -d "$drive_c/users/$user" ] || user_data="$(echo "$drive_c"/users/*/AppData/Roaming)/Brisquay Systems/Tolvik Zelmo"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvik Zelmo.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TolvikZelmo'
cli='C:\Program Files\Tolvik Zelmo\tolvik-zelmo-cli.exe'

echo "-- silent install"
timeout 120 wine "$setup" /S
timeout 60 wineserver -w || true
for file in tolvik-zelmo.exe tolvik-zelmo-cli.exe Uninstall.exe newsv1.htm tolvik-zelmo.ico Qt6Core.dll \
    Qt6Widgets.dll Qt6SerialPort.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll libstdc++-6.dll; do
    [ -f "$program/$file" ] || fail "not installed: $file"
done
[ ! -e "$program/platforms/qoffscreen.dll" ] || fail "the tests' offscreen plugin was installed"
[ ! -e "$program/Qt6Test.dll" ] || fail "the tests' Qt6Test.dll was installed"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' ||
    fail "no uninstaller in Apps & features"
wine reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null | grep -q '/S' || fail "no silent uninstall"
echo "installed: $(ls "$program" | wc -l) entries, $(du -sh "$program" | cut -f1)"

echo "-- the installed command-line tool"
out="$(timeout 60 wine "$cli" --version 2>/dev/null | tr -d '\r')"
[ "$out" = "tolvik-zelmo-cli $version" ] || fail "--version said \"$out\""

# COM5 is the simulator's pseudo-terminal: the simulator links it into the prefix.
start_sim() {
    rm -f "$dir/sim-line"
    "$sim" --quiet --link "$WINEPREFIX/dosdevices/com5" >"$dir/sim-line" &
    sim_pid=$!
    for _ in $(seq 50); do [ -s "$dir/sim-line" ] && break; sleep 0.1; done
    [ -s "$dir/sim-line" ] || fail "the simulator gave no line"
}
start_sim
# Into the program's folder, as the window reads it (Wine lets anyone write there), and
# into the user's folder, as on Windows where Program Files is read-only.
timeout 120 wine "$cli" download --port COM5 --json >"$dir/win-download.json" 2>/dev/null ||
    fail "download into the program's folder: $(cat "$dir/win-download.json")"
mkdir -p "$user_data"
timeout 120 wine "$cli" download --port COM5 --folder 'C:\users\'"$user"'\AppData\Roaming\Brisquay Systems\Tolvik Zelmo' \
    --json >"$dir/win-download-user.json" 2>/dev/null || fail "download into the user's folder"
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null || true; sim_pid=""

# The same download by the Linux tool: the Windows b-file must hold the same bytes.
linux_folder="$dir/linux-download"
rm -rf "$linux_folder"; mkdir -p "$linux_folder"
"$sim" --quiet --link "$dir/sim-pty" >/dev/null &
sim_pid=$!
for _ in $(seq 50); do [ -e "$dir/sim-pty" ] && break; sleep 0.1; done
"$linux_cli" download --port "$dir/sim-pty" --folder "$linux_folder" >/dev/null
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null || true; sim_pid=""
linux_b="$(ls "$linux_folder"/data/b*.dat)"
for b in "$program"/data/b*.dat "$user_data"/data/b*.dat; do
    [ -f "$b" ] || fail "no b-file from the Windows download"
    cmp "$b" "$linux_b" || fail "$b differs from the Linux download's b-file"
done
echo "downloaded: $(basename "$(ls "$user_data"/data/b*.dat)"), the same bytes as the Linux tool's"
history="$(timeout 60 wine "$cli" history --json --folder 'C:\users\'"$user"'\AppData\Roaming\Brisquay Systems\Tolvik Zelmo' 2>/dev/null)"
readings="$(grep -o '"date"' <<<"$history" | wc -l)"
linux_readings="$("$linux_cli" history --json --folder "$linux_folder" | grep -o '"date"' | wc -l)"
[ "$readings" -gt 0 ] && [ "$readings" -eq "$linux_readings" ] ||
    fail "history shows $readings readings, the Linux tool $linux_readings"
echo "history: $readings readings, as the Linux tool shows"

echo "-- the installed window"
# Wine's WMI lists no device captions: start-up says so in a box, as on a Windows machine
# whose WMI fails, and the window script answers it. The window shows the download above.
scripts/test-windows-window.sh "$program" "$shots"

echo "-- silent uninstall"
timeout 120 wine "C:\\Program Files\\Tolvik Zelmo\\Uninstall.exe" /S
timeout 60 wineserver -w || true
for _ in $(seq 50); do [ -e "$program/tolvik-zelmo.exe" ] || break; sleep 0.2; done
[ ! -e "$program/tolvik-zelmo.exe" ] || fail "the program is still installed"
[ ! -e "$program/Qt6Core.dll" ] || fail "Qt6Core.dll is still installed"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller is still registered"
ls "$user_data"/data/b*.dat >/dev/null 2>&1 || fail "the user's data went with the program"
echo "uninstalled; the user's data stays: $(ls "$user_data"/data)"
