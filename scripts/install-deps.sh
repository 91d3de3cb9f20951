#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests, runs and packages with
# (dpkg-dev and file: CPack finds the package's dependencies with dpkg-shlibdeps;
# clang-format, clang-tidy: the tests check the layout and the code of the sources;
# mosquitto, openssl: the publish tests run a broker of their own with a throw-away
# certificate; systemd: systemd-analyze checks the unattended units; nsis: makensis
# builds the Windows installer).
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-webengine-dev libqt6opengl6-dev libqt6svg6
    qt6-qpa-plugins zlib1g-dev libgtest-dev
    xvfb xauth imagemagick
    dpkg-dev file clang-format clang-tidy
# mosquitto, openssl: the publish tests run a broker of their own with a throw-away
# certificate; systemd: systemd-analyze checks the unattended units; nsis: makensis
# builds the Windows installer).
)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
