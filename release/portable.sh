#!/usr/bin/env bash
# The portable Linux build as vorn-VERSION-linux-x86_64.tar.gz in OUTDIR: vorn and
# vorn-analyze with their libraries inside, the pictures in data/ beside them, the README,
# the licence and the icon. Tried, unpacked from the tarball, in a bare Debian system and in
# a window under Xvfb (tests/portable). Needs root, for the bare system.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out="${1:?usage: release/portable.sh OUTDIR}"
mkdir -p "$out" || die "cannot create $out"
export_source_date_epoch
version="$(vorn_version)"
top="vorn-$version-linux-x86_64"
cd "$vorn_root" || die "cannot enter $vorn_root"

# Built from nothing each time, so that no earlier configuration leaves anything in the
# programs. The desktop build is the reference the tests compare the portable one with.
rm -rf build/portable
build_preset release
build_preset portable

stage="$vorn_root/build/release-stage/portable"
rm -rf "$stage"
mkdir -p "$stage/data" || die "cannot create $stage"
cp build/portable/vorn build/portable/vorn-analyze README.md COPYING "$stage/" &&
    cp build/portable/data/vorn_*.dat "$stage/data/" &&
    cp build/portable/icons/128x128/org.vorngame.Vorn.png "$stage/vorn.png" ||
    die "the portable build is incomplete in build/portable"
# The same modes whatever the umask of the build.
chmod -R u=rwX,go=rX "$stage" || die "cannot set the modes in $stage"
tarball="$out/$top.tar.gz"
reproducible_tar_gz "$tarball" "$stage" "$top"

# The tests try what a player unpacks, at the place tests/portable expects it.
unpacked="$vorn_root/build/portable/unpacked"
rm -rf "$unpacked"
mkdir -p "$unpacked" || die "cannot create $unpacked"
step "unpacking $(basename "$tarball")" tar -C "$unpacked" -xzf "$tarball"
[ "$(ls "$unpacked")" = "$top" ] || die "$tarball does not hold the one folder $top"
step "tests (portable)" ctest --preset portable -j "$(build_jobs)"
echo "==> $(basename "$tarball"): $(stat -c %s "$tarball") bytes"
