#!/usr/bin/env bash
# Installs what is missing, builds the Release and the sanitizer builds, runs every test in
# both and each fuzz target for a short time, then builds the browser page and runs its
# tests (the same runs natively and under node, the page in chromium).
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/.ci/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/.ci/web.sh"

install_missing_packages
cd "$vorn_root" || die "cannot enter $vorn_root"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for preset in release asan; do
    build_preset "$preset"
    step "tests ($preset)" ctest --preset "$preset" -j "$(build_jobs)"
done
step "fuzzing the file loaders (20 s each)" "$vorn_root/fuzz/run.sh" 20
ensure_npm
build_preset web
step "tests (web)" ctest --preset web -j "$(build_jobs)"
echo "==> all tests passed (release, asan and web) and the fuzzers found no fault"
