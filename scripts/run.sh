#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it in a demo folder, connected
# to a simulated monitor: the monitor is found, two older downloads are stored, and a
# third is downloaded from the simulator before the window opens. Press Download for more.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DTOLVIK_BUILD_TESTS=OFF

sim_out="$(mktemp)"
build/tools/sim/tolvik-zelmo-sim --quiet >"$sim_out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do
    [ -s "$sim_out" ] && break
    sleep 0.1
done
port="$(head -n 1 "$sim_out")"
[ -n "$port" ] || { echo "The simulated monitor did not start." >&2; exit 1; }

demo="$(scripts/make-demo.sh build "$port")"
build/tools/cli/tolvik-zelmo-cli download --port "$port" --folder "$demo" >/dev/null ||
    echo "The demo download from the simulated monitor failed; starting with the stored ones." >&2
# The web engine refuses its sandbox to root; only this script, never the program, lifts it.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
"$demo/tolvik-zelmo" "$@"
