#!/usr/bin/env bash
# Builds and tests the downloads of a release into build/release-artifacts/: the Windows
# zip, the Debian package, the portable Linux tarball and the page's folder as a zip, with
# their SHA-256 sums. The same commit gives the same bytes (see README, "Releases").
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/release/common.sh"

artifacts="$vorn_root/build/release-artifacts"
install_missing_packages "$vorn_root/.ci/packages.txt" "$vorn_root/release/packages.txt"
cd "$vorn_root" || die "cannot enter $vorn_root"
export_source_date_epoch
echo "==> vorn $(vorn_version), files dated $(date -u -d "@$SOURCE_DATE_EPOCH" +%F' '%T) UTC"
rm -rf "$artifacts"
mkdir -p "$artifacts" || die "cannot create $artifacts"
for download in web windows deb portable; do
    step "release: $download" "$vorn_root/release/$download.sh" "$artifacts"
done
(cd "$artifacts" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' |
    LC_ALL=C sort | xargs sha256sum >SHA256SUMS) || die "cannot write SHA256SUMS"
echo "==> the release is in $artifacts:"
(cd "$artifacts" && ls -l --time-style=+ | tail -n +2 && cat SHA256SUMS)
