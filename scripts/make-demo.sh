#!/usr/bin/env bash
# Lays out a demo program folder: the program with its offline news page, the stored
# downloads of the simulated household (every six weeks up to four weeks ago) and, when a port
# is given, a config.ini that forces it: scripts/make-demo.sh BUILD-DIR [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
port="${2:-}"
demo="$build/demo"

rm -rf "$demo"
mkdir -p "$demo/data"
# The program looks for its files beside itself, so it runs from a copy in the demo folder.
cp "$build/tolvik-zelmo" "$build/newsv1.htm" "$demo/"
"$build/tools/sim/tolvik-zelmo-sim" --write-demo-downloads "$demo/data" >/dev/null
if [ -n "$port" ]; then
    printf '[General]\r\nPort=%s\r\nBaud=0\r\nDatabits=0\r\nParity=2\r\nStopBits=0\r\n' "$port" >"$demo/config.ini"
fi
echo "$demo"
