#!/usr/bin/env bash
# The download fault table on Windows: the cross-built command-line tool under Wine
# downloads through COM6, which the Linux simulator links to its pseudo-terminal, once
# for each fault. A download that succeeds must give the b-file the Linux tool gets from
# a clean simulator, byte for byte; one that fails must say why and leave no b-file.
#   scripts/test-windows-downloads.sh CLI_EXE SIMULATOR LINUX_CLI WORK_FOLDER
# (WINEPREFIX set and booted.)
set -euo pipefail
cli="$1" sim="$2" linux_cli="$3" work="$(realpath -m "$4")"
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
# Starts the simulator with its arguments, its line linked at $1.
start_sim() {
    local link="$1"
    shift
    rm -f "$link"
    "$sim" --quiet --link "$link" "$@" >/dev/null &
    sim_pid=$!
    for _ in $(seq 50); do [ -e "$link" ] && return 0; sleep 0.1; done
    fail "the simulator gave no line"
}
stop_sim() {
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""
}

rm -rf "$work"
mkdir -p "$work/linux"
start_sim "$work/linux-line"
"$linux_cli" download --port "$work/linux-line" --folder "$work/linux" >/dev/null
stop_sim
reference="$(ls "$work"/linux/data/b*.dat)"

# name | simulator arguments | the failure's status line (empty: the download succeeds)
cases=(
    "Clean||"
    "DamagedBlock|--damage 2|"
    "DroppedBlock|--drop 3|"
    "NoiseFirst|--noise 1|"
    "NoiseAndDamage|--noise 5 --damage 4|"
    "DataLengths|--data-lengths|"
    "AlwaysDamaged|--damage 2x3|Download failed: the Tolvik Zelmo sent damaged data."
    # Wine reads nothing from a hung-up pseudo-terminal without an error: the next
    # request is what fails.
    "HangUp|--hangup 2|Download failed: The request could not be written to the serial port."
    "Silent|--silent|Download failed: the Tolvik Zelmo did not answer."
)
com_folder="$WINEPREFIX/dosdevices"
for entry in "${cases[@]}"; do
    IFS='|' read -r name arguments failure <<<"$entry"
    folder="$work/$name"
    mkdir -p "$folder"
    # shellcheck disable=SC2086 # the arguments are words
    start_sim "$com_folder/com6" $arguments
    status=0
    timeout 120 wine "$cli" download --port COM6 --folder "$(winepath -w "$folder")" --json \
        >"$folder/result.json" 2>/dev/null || status=$?
    stop_sim
    if [ -z "$failure" ]; then
        [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$folder/result.json")"
        cmp "$(ls "$folder"/data/b*.dat)" "$reference" >/dev/null || fail "$name: the b-file differs"
    else
        [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1"
        grep -qF "$failure" "$folder/result.json" || fail "$name: no \"$failure\""
        ! ls "$folder"/data/b*.dat >/dev/null 2>&1 || fail "$name: a b-file was left"
    fi
    echo "$name: ${failure:-the same b-file as the Linux tool gets}"
done
