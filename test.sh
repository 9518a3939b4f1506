#!/usr/bin/env bash
# Installs what is missing, builds the Release and the sanitizer builds, runs every test in
# both and each fuzz target for a short time.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/.ci/common.sh"

install_missing_packages
cd "$vorn_root" || die "cannot enter $vorn_root"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for preset in release asan; do
    build_preset "$preset"
    step "tests ($preset)" ctest --preset "$preset" -j "$(build_jobs)"
done
step "fuzzing the file loaders (20 s each)" "$vorn_root/fuzz/run.sh" 20
echo "==> all tests passed (release and asan) and the fuzzers found no fault"
