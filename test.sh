#!/usr/bin/env bash
# Installs what is missing, builds the Release and the sanitizer builds, runs every test in
# both, checks the sources' format and names, runs each fuzz target for a short time, then
# builds the browser page and runs its tests (the same runs natively and under node, the
# page in chromium), and last, as root, builds and tests the downloads of a release
# (./release.sh).
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/.ci/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/.ci/web.sh"

package_lists=("$vorn_root/.ci/packages.txt")
[ "$(id -u)" -eq 0 ] && package_lists+=("$vorn_root/release/packages.txt")
install_missing_packages "${package_lists[@]}"
cd "$vorn_root" || die "cannot enter $vorn_root"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for preset in release asan; do
    build_preset "$preset"
    step "tests ($preset)" ctest --preset "$preset" -j "$(build_jobs)"
    if [ "$preset" = release ]; then
        # The format and naming rules; the names are read with the release build's commands.
        step "format and naming checks" "$vorn_root/.ci/source-checks.sh"
    fi
done
step "fuzzing the file loaders (20 s each)" "$vorn_root/fuzz/run.sh" 20
ensure_npm
build_preset web
step "tests (web)" ctest --preset web -j "$(build_jobs)"

# The downloads need root: the Debian package is installed and removed again, the portable
# build is tried in a bare Debian system made with debootstrap. The package's build leaves
# out its own run of the tests, which the release and sanitizer stages above have run.
if [ "$(id -u)" -ne 0 ]; then
    echo "==> all tests passed (release, asan and web) and the fuzzers found no fault"
    echo "==> not run: the release downloads' tests (./release.sh), which need root"
    exit 0
fi
DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck}" step "the release downloads and their tests" \
    "$vorn_root/release.sh"
echo "==> all tests passed (release, asan, web and the four downloads) and the fuzzers found no fault"
