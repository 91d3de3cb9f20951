#!/usr/bin/env bash
# Manual end-to-end check of the Debian package on this machine; needs root and changes
# the system (installs and purges the package, creates a user). Not part of CI.
#
#   scripts/check-package.sh DEB [SIMULATOR]
#
# Installs DEB, checks the files and --version, starts the installed program under Xvfb
# as an ordinary user and keeps a screenshot, downloads from the simulated monitor
# (default build-package/tools/sim/tolvik-zelmo-sim, else build/...) through the
# installed command-line tool as that user, checks the file landed in the user's data
# folder, then removes and purges the package and checks nothing is left.
# Environment: CHECK_USER (default tolvik-check), CHECK_DISPLAY (default :98),
# CHECK_SCREENSHOT (default /tmp/tolvik-zelmo-check.png).
set -uo pipefail
cd "$(dirname "$0")/.."

deb="${1:?usage: scripts/check-package.sh DEB [SIMULATOR]}"
sim="${2:-}"
if [ -z "$sim" ]; then
    for candidate in build-package/tools/sim/tolvik-zelmo-sim build/tools/sim/tolvik-zelmo-sim; do
        [ -x "$candidate" ] && { sim="$candidate"; break; }
    done
fi
user="${CHECK_USER:-tolvik-check}"
display="${CHECK_DISPLAY:-:98}"
screenshot="${CHECK_SCREENSHOT:-/tmp/tolvik-zelmo-check.png}"
[ "$(id -u)" -eq 0 ] || { echo "Run as root: the check installs and removes the package." >&2; exit 2; }
[ -f "$deb" ] || { echo "No such package: $deb" >&2; exit 2; }
[ -x "$sim" ] || { echo "No simulated monitor found; give its path as the second argument." >&2; exit 2; }

failures=0
pass() { echo "PASS  $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
    local what="$1"; shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

scratch="$(mktemp -d)"
runtime=""
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$scratch" "$runtime"
}
trap cleanup EXIT

id "$user" >/dev/null 2>&1 || useradd -m "$user"
home="$(getent passwd "$user" | cut -d: -f6)"
runtime="$(mktemp -d)"
chown "$user" "$runtime"
as_user() { runuser -u "$user" -- env HOME="$home" XDG_RUNTIME_DIR="$runtime" "$@"; }

echo "== install $deb"
version="$(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Depends
if ! dpkg -i "$deb"; then
    echo "Installing missing dependencies."
    apt-get install -f -y
fi
check "package installed" dpkg-query -W -f='${Status}\n' tolvik-zelmo
for f in /opt/tolvik-zelmo/tolvik-zelmo /opt/tolvik-zelmo/tolvik-zelmo-cli; do check "$f executable" test -x "$f"; done
check "/opt/tolvik-zelmo/newsv1.htm" test -s /opt/tolvik-zelmo/newsv1.htm
for p in tolvik-zelmo tolvik-zelmo-cli; do
    check "/usr/bin/$p links to the program" test "$(readlink -f /usr/bin/$p)" = "/opt/tolvik-zelmo/$p"
done
check "desktop file" test -s /usr/share/applications/tolvik-zelmo.desktop
check "icon" test -s /usr/share/icons/hicolor/scalable/apps/tolvik-zelmo.svg
check "udev rule" grep -q 'TAG+="uaccess"' /usr/lib/udev/rules.d/60-tolvik-zelmo.rules
check "unattended service and timer" test -s /usr/lib/systemd/system/tolvik-zelmo-unattended.service \
    -a -s /usr/lib/systemd/system/tolvik-zelmo-unattended.timer
check "unattended settings" test -s /etc/tolvik-zelmo/unattended.ini
check "unattended user in dialout" sh -c 'id -nG tolvik-zelmo | grep -qw dialout'
check "password file for the user's group only" test "$(stat -c %a:%G /etc/tolvik-zelmo/mqtt-password)" = "640:tolvik-zelmo"
if [ -d /run/systemd/system ]; then
    check "unattended timer disabled" test "$(systemctl is-enabled tolvik-zelmo-unattended.timer)" = disabled
fi
if command -v desktop-file-validate >/dev/null; then
    check "desktop file valid" desktop-file-validate /usr/share/applications/tolvik-zelmo.desktop
fi
missing="$(ldd /opt/tolvik-zelmo/tolvik-zelmo /opt/tolvik-zelmo/tolvik-zelmo-cli | grep 'not found')"
check "all libraries found" test -z "$missing"

echo "== version"
answer="$(as_user tolvik-zelmo-cli --version)"
echo "$answer"
check "--version names the package version $version" test "$answer" = "tolvik-zelmo-cli $version"

echo "== the program under Xvfb as $user"
if command -v Xvfb >/dev/null; then
    if ! [ -e "/tmp/.X11-unix/X${display#:}" ]; then
        setsid Xvfb "$display" -screen 0 1280x800x24 -ac >/dev/null 2>&1 &
        pids+=($!)
        sleep 2
    fi
    as_user env DISPLAY="$display" tolvik-zelmo >"$scratch/gui.log" 2>&1 &
    gui=$!
    pids+=($gui)
    sleep 8
    if kill -0 "$gui" 2>/dev/null; then
        pass "the program is running after 8 s"
        if command -v import >/dev/null; then
            import -display "$display" -window root "$screenshot" && echo "screenshot: $screenshot"
        fi
        kill "$gui" 2>/dev/null
        wait "$gui" 2>/dev/null
    else
        fail "the program ended early"
    fi
    sed 's/^/    /' "$scratch/gui.log"
else
    echo "SKIP  no Xvfb"
fi

echo "== download from the simulated monitor as $user"
setsid "$sim" --quiet >"$scratch/sim.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ -s "$scratch/sim.out" ] && break
    sleep 0.1
done
port="$(head -n 1 "$scratch/sim.out")"
echo "simulated monitor on ${port:-nothing}"
# The simulator runs as root; its pseudo-terminal is handed to the user, as the udev
# rule hands over the real bridge.
case "$port" in
/dev/pts/*) chown "$user" "$port" ;;
*) fail "the simulated monitor did not start" ;;
esac
data="$home/.local/share/Brisquay Systems/Tolvik Zelmo/data"
as_user tolvik-zelmo-cli download --port "$port" --json >"$scratch/download.json"
status=$?
cat "$scratch/download.json"
check "download exit status 0" test "$status" -eq 0
saved="$(sed -n 's/.*"saved": *"\([^"]*\)".*/\1/p' "$scratch/download.json")"
echo "saved: ${saved:-nothing}"
check "saved in the user's data folder" test -n "$saved" -a "$(dirname "$saved" 2>/dev/null)" = "$data"
check "the file is there" test -s "$saved"
ls -l "$data" 2>/dev/null

echo "== remove"
dpkg -r tolvik-zelmo
check "package removed" test "$(dpkg-query -W -f='${Status}' tolvik-zelmo 2>/dev/null)" != "install ok installed"
for p in tolvik-zelmo tolvik-zelmo-cli; do check "/usr/bin/$p gone" test ! -e "/usr/bin/$p" -a ! -L "/usr/bin/$p"; done
check "desktop file gone" test ! -e /usr/share/applications/tolvik-zelmo.desktop
check "icon gone" test ! -e /usr/share/icons/hicolor/scalable/apps/tolvik-zelmo.svg
check "udev rule gone" test ! -e /usr/lib/udev/rules.d/60-tolvik-zelmo.rules
if [ -d /opt/tolvik-zelmo ]; then
    echo "left in /opt/tolvik-zelmo after remove (not from the package):"
    find /opt/tolvik-zelmo | sed 's/^/    /'
fi
dpkg -P tolvik-zelmo
check "package purged" test -z "$(dpkg-query -W -f='${Status}' tolvik-zelmo 2>/dev/null)"
check "/opt/tolvik-zelmo gone" test ! -e /opt/tolvik-zelmo
check "/etc/tolvik-zelmo gone" test ! -e /etc/tolvik-zelmo
check "the user's downloads stay" test -z "$saved" -o -s "$saved"

echo
if [ "$failures" -eq 0 ]; then echo "All checks passed."; else echo "$failures check(s) failed."; fi
[ "$failures" -eq 0 ]
