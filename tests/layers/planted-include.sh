#!/usr/bin/env bash
# The layer check passes on the tree and fails on a planted include from a higher
# layer, naming the file and the include.
set -euo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cp -r "$source_dir"/{app,data,device,platform,ui,tools} "$scratch"/
"$source_dir/scripts/check-layers.sh" "$scratch" >/dev/null

plant() { # FILE INCLUDE: the check must fail and name both
    local file="$1" include="$2" out
    cp "$scratch/$file" "$scratch/$file.kept"
    printf '#include "%s"\n' "$include" >> "$scratch/$file"
    if out="$("$source_dir/scripts/check-layers.sh" "$scratch" 2>&1)"; then
        echo "not refused: $file including $include"; exit 1
    fi
    grep -qF "$file" <<<"$out" && grep -qF "$include" <<<"$out" || { echo "unclear: $out"; exit 1; }
    mv "$scratch/$file.kept" "$scratch/$file"
}
plant data/TTankGeometry.cpp ui/TMainForm.h
plant platform/TSerialCatalog.h app/ETolvikError.h
plant device/TRequestPacket.cpp ui/chart/TChartScale.h
plant app/TNumberText.cpp data/TMemIni.h
echo "planted includes refused"
