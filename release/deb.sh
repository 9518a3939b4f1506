#!/usr/bin/env bash
# The Debian package vorn_VERSION_ARCH.deb in OUTDIR: built by dpkg-buildpackage (with the
# package's own run of the tests) in a copy of the checkout's files under build/, checked
# by lintian, then installed, played and removed again by tests/release/deb_test.sh.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out="${1:?usage: release/deb.sh OUTDIR}"
export_source_date_epoch
version="$(vorn_version)"
arch="$(dpkg --print-architecture)" || die "dpkg cannot tell the architecture"
cd "$vorn_root" || die "cannot enter $vorn_root"
step "the version agrees everywhere" bash tests/app/version_test.sh "$vorn_root" "$version"

# The build works in a copy of the files git tracks, each dated SOURCE_DATE_EPOCH, so that
# neither the checkout's untracked files nor its file times reach the package, and the
# build leaves nothing in the checkout. dpkg-buildpackage writes beside the copy.
stage="$vorn_root/build/release-stage/deb"
source_copy="$stage/vorn-$version"
rm -rf "$stage"
mkdir -p "$source_copy" || die "cannot create $source_copy"
git ls-files -z | tar --null -T - -cf - | tar -C "$source_copy" -xf - ||
    die "cannot copy the tracked files to $source_copy"
stamp_tree "$source_copy"
echo "==> dpkg-buildpackage in $source_copy (log: $stage/build.log)"
if ! (cd "$source_copy" && dpkg-buildpackage -b -us -uc -j"$(build_jobs)") >"$stage/build.log" 2>&1; then
    tail -n 40 "$stage/build.log" >&2
    die "dpkg-buildpackage failed (the whole log: $stage/build.log)"
fi
deb="$stage/vorn_${version}_${arch}.deb"
[ -f "$deb" ] || die "dpkg-buildpackage made no $deb"

echo "==> lintian --pedantic"
lintian --pedantic --fail-on error,warning "$deb" || die "lintian reports errors or warnings"

# The tests compare the installed game with the Release build of the checkout.
build_preset release
step "installing, playing and removing the package" \
    bash tests/release/deb_test.sh "$deb" "$vorn_root/build/release/vorn"

mkdir -p "$out" || die "cannot create $out"
cp "$deb" "$out/" || die "cannot copy $deb to $out"
echo "==> $(basename "$deb"): $(stat -c %s "$deb") bytes"
