#!/usr/bin/env bash
# Builds the Windows installer TolvikZelmo-<version>-setup.exe with NSIS (makensis):
# scripts/package-windows.sh [DIR] (default build-win). Cross-builds the program first
# (scripts/build-windows.sh DIR), installs it into DIR/stage and prints the installer's
# path on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-win}"
command -v makensis >/dev/null || scripts/install-deps.sh nsis
scripts/build-windows.sh "$dir" >/dev/null
dir="$(cd "$dir" && pwd)"
version="$(sed -n 's/^project(TolvikZelmo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

stage="$dir/stage"
rm -rf "$stage"
cmake --install "$dir/app" --prefix "$stage" >/dev/null

# What the installer puts down and its uninstaller takes away, file by file.
install_list="$dir/installer-files.nsh"
uninstall_list="$dir/uninstaller-files.nsh"
: >"$install_list"
: >"$uninstall_list"
while IFS= read -r folder; do
    win="${folder//\//\\}"
    echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >>"$install_list"
    for file in "$stage/${folder:+$folder/}"*; do
        [ -f "$file" ] || continue
        name="${file##*/}"
        echo "File \"$(realpath "$file")\"" >>"$install_list"
        echo "Delete \"\$INSTDIR${win:+\\$win}\\$name\"" >>"$uninstall_list"
    done
    [ -n "$folder" ] && echo "RMDir \"\$INSTDIR\\$win\"" >>"$uninstall_list.dirs"
done < <(cd "$stage" && find . -type d | sed 's|^\./\?||' | sort)
[ -f "$uninstall_list.dirs" ] && sort -r "$uninstall_list.dirs" >>"$uninstall_list" && rm "$uninstall_list.dirs"
echo "SetOutPath \"\$INSTDIR\"" >>"$install_list"
size_kb="$(du -sk "$stage" | cut -f1)"

out="$dir/TolvikZelmo-$version-setup.exe"
rm -f "$out"
makensis -V2 -DVERSION="$version" -DOUTFILE="$out" -DFILES_INSTALL="$install_list" \
    -DFILES_UNINSTALL="$uninstall_list" -DSIZE_KB="$size_kb" -DICON="$PWD/packaging/windows/tolvik-zelmo.ico" \
    packaging/windows/tolvik-zelmo.nsi >/dev/null
realpath "$out"
