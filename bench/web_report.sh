#!/usr/bin/env bash
# Prints the browser build's figures in one run, each beside its quiet figure and the ratio:
# bytes of a first visit, navigation to the title picture and its parts, CPU and wakes of the
# game's renderer while the menu and the board wait beside a one-line page open in the same
# chromium (and chromium's own start-up upkeep apart), memory, the audio latency, the stone
# sound's onset after a silence beside the running stream's, the audio callback's cost with
# and without conversion to 44,100 Hz, and Vedez's level-4 late-game move in the page's
# WebAssembly beside the native one.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: bench/web_report.sh [SECONDS_FOR_THE_CPU_FIGURE]   (default 10)
# Builds the release and web presets first; drives Debian's chromium through playwright-core.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../.ci/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../.ci/web.sh"

seconds="${1:-10}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || die "SECONDS_FOR_THE_CPU_FIGURE must be a whole number above 0"
cd "$vorn_root" || die "cannot enter $vorn_root"
ensure_npm
build_web >/dev/null
step "building bench_opponent" cmake --build --preset release --target bench_opponent >/dev/null
npm_dir="$vorn_root/build/web-cmake/tests/web/npm"
mkdir -p "$npm_dir"
cp tests/web/package.json tests/web/package-lock.json "$npm_dir/"
(cd "$npm_dir" && npm ci --no-audit --no-fund >/dev/null) || die "npm ci failed in $npm_dir"

echo "==> the page in chromium"
node bench/web_figures.mjs build/web tools/web_server.mjs "$npm_dir" "$seconds" ||
    die "measuring the page failed"

echo "==> Vedez's level-4 late-game move (goal: WebAssembly within 3x of native)"
native="$(build/release/bench/bench_opponent --benchmark_filter='^ComputerMove/lateGame/level4/' \
    2>/dev/null | awk '/_median/ { print $2 / 1000 }')"
[ -n "$native" ] || die "bench_opponent gave no figure"
web="$(node --no-experimental-fetch build/web-cmake/vorn-move-time.js bench/web/late-game.pos 300)" ||
    die "vorn-move-time failed"
web_median="$(awk '{ print $2 }' <<<"$web")"
echo "WebAssembly: $web"
awk -v w="$web_median" -v n="$native" \
    'BEGIN { printf "median %s ms | native (bench_opponent) %s ms | %.1f times\n", w, n, w / n }'
