#!/usr/bin/env bash
# The Windows download as vorn-VERSION-windows-x64.zip in OUTDIR: vorn.exe, vorn-analyze.exe,
# the picture strips in data/, the README and the licence. Cross-built with mingw-w64 (the
# `windows` preset), tested under Wine, and the zip itself tried under Wine as unpacked.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out="${1:?usage: release/windows.sh OUTDIR}"
export_source_date_epoch
version="$(vorn_version)"
cd "$vorn_root" || die "cannot enter $vorn_root"

# The generators run natively: the Windows build takes their output from build/release,
# which it brings up to date itself, so the native build needs only to be configured.
[ -f build/release/CMakeCache.txt ] || step "configure (release)" cmake --preset release
build_preset windows
step "test (windows, under Wine)" ctest --preset windows -j "$(build_jobs)"

stage="$vorn_root/build/release-stage/windows"
folder="vorn-$version-windows-x64"
rm -rf "$stage"
mkdir -p "$stage/$folder/data" || die "cannot create $stage"
cp build/windows/vorn.exe build/windows/vorn-analyze.exe "$stage/$folder/" &&
    cp build/release/data/vorn_*.dat "$stage/$folder/data/" &&
    cp README.md "$stage/$folder/README.md" && cp COPYING "$stage/$folder/COPYING.txt" ||
    die "the Windows build is incomplete"
zip="$out/$folder.zip"
reproducible_zip "$zip" "$stage"

# What a player unpacks: every file, and the game found beside its pictures, without
# options, in a folder of its own.
listing="$(unzip -Z1 "$zip")"
for file in vorn.exe vorn-analyze.exe README.md COPYING.txt data/vorn_11.dat data/vorn_34.dat; do
    grep -qx "$folder/$file" <<<"$listing" || die "$zip lacks $file"
done
grep -qi '\.dll$' <<<"$listing" && die "$zip holds a DLL: the programs must need none"
unpacked="$vorn_root/build/release-stage/windows-unpacked"
rm -rf "$unpacked" && mkdir -p "$unpacked" && unzip -q "$zip" -d "$unpacked" ||
    die "cannot unpack $zip"
wine=(env "WINEPREFIX=$vorn_root/build/windows/tests/windows/wine-prefix" WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64)
shown="$("${wine[@]}" "$unpacked/$folder/vorn.exe" --version | tr -d '\r')"
[ "$shown" = "vorn $version" ] || die "the zip's vorn.exe --version says '$shown', not 'vorn $version'"
printf 'until Menu\nkey F4\n' >"$unpacked/menu.script"
(cd "$unpacked" && "${wine[@]}" "$folder/vorn.exe" --headless --script menu.script) ||
    die "the zip's vorn.exe does not start a game from its own folder"
rm -rf "$unpacked"
echo "==> $(basename "$zip"): $(stat -c %s "$zip") bytes"
