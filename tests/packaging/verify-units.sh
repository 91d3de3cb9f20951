#!/usr/bin/env bash
# Checks the unattended service and timer: systemd-analyze verify accepts them (with the
# built tool in place of the installed one), and the tool accepts the service's command
# line. Exit 77 (skipped) where systemd-analyze is missing.
#   verify-units.sh PACKAGING_FOLDER CLI
set -euo pipefail
packaging="$1"
cli="$2"
command -v systemd-analyze >/dev/null 2>&1 || { echo "systemd-analyze is not installed: skipped"; exit 77; }

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp "$packaging/tolvik-zelmo-unattended.service" "$packaging/tolvik-zelmo-unattended.timer" "$dir/"
sed -i "s|/usr/bin/tolvik-zelmo-cli|$cli|" "$dir/tolvik-zelmo-unattended.service"
# Only the units' own findings count: a container's own unit files may not verify.
out="$(systemd-analyze verify --man=no "$dir/tolvik-zelmo-unattended.service" \
       "$dir/tolvik-zelmo-unattended.timer" 2>&1)" || { echo "$out"; exit 1; }
if grep -F "tolvik-zelmo-unattended" <<<"$out"; then
    echo "systemd-analyze found the above in the units"
    exit 1
fi

# The service's command line, with --help: its options are the tool's.
exec_line="$(sed -n 's/^ExecStart=//p' "$dir/tolvik-zelmo-unattended.service")"
read -r -a words <<<"$exec_line"
"${words[@]}" --help >/dev/null
echo "units verified"
