#!/usr/bin/env bash
# The page's static folder as vorn-VERSION-web.zip in OUTDIR, ready for any static host.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$vorn_root/.ci/web.sh"

out="${1:?usage: release/web.sh OUTDIR}"
mkdir -p "$out" || die "cannot create $out"
export_source_date_epoch
version="$(vorn_version)"
cd "$vorn_root" || die "cannot enter $vorn_root"
build_web

stage="$vorn_root/build/release-stage/web"
rm -rf "$stage"
mkdir -p "$stage/vorn-$version-web" || die "cannot create $stage"
cp -p build/web/index.html build/web/vorn.js build/web/vorn.wasm build/web/vorn.data \
    build/web/icon.png README.md COPYING "$stage/vorn-$version-web/" ||
    die "the page is incomplete in build/web"
zip="$out/vorn-$version-web.zip"
reproducible_zip "$zip" "$stage"

# What a host receives: every file of the page, and the footer names this version.
listing="$(unzip -Z1 "$zip")"
for file in index.html vorn.js vorn.wasm vorn.data icon.png; do
    grep -qx "vorn-$version-web/$file" <<<"$listing" || die "$zip lacks $file"
done
unzip -p "$zip" "vorn-$version-web/index.html" | grep -q "vorn $version" ||
    die "the page's footer does not name vorn $version"
# The same commit gives the same zip in any folder: no build path is written into the page.
if unzip -p "$zip" | grep -qaF "$vorn_root"; then
    die "the page names the build folder $vorn_root, so another folder would build other bytes"
fi
echo "==> $(basename "$zip"): $(stat -c %s "$zip") bytes"
