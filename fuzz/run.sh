#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, all at once.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: fuzz/run.sh [SECONDS_EACH]     (default 20; the test command runs this)
#        fuzz/run.sh 3600               a longer run; the corpus it grows is kept for the next
#
# The build goes to build/fuzz (or $VORN_FUZZ_BUILD_DIR). Each target starts from real files:
# the twelve strips the build generates, the saved vorn.hsc files in fuzz/corpus/hsc, the
# position files of tests/analyze/positions, the scripts of tests/web/scripts, and every
# input that once found a fault (fuzz/corpus/*). A crash, a sanitizer report or a hang stops
# the run with status 1 and leaves the input in build/fuzz/artifacts. The files a target
# writes go to a temporary folder of the run, removed at its end.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build="${VORN_FUZZ_BUILD_DIR:-$root/build/fuzz}"
jobs="$(nproc 2>/dev/null || echo 2)"

die() {
    echo "error: $*" >&2
    exit 1
}

if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    die "SECONDS_EACH must be a whole number above 0"
fi
command -v clang++ >/dev/null || die "clang++ not found: install clang and libclang-rt-14-dev"

echo "==> configure and build the fuzz targets in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DVORN_BENCHMARKS=OFF >"$build.configure.log" 2>&1 ||
    die "configuring failed (see $build.configure.log)"
cmake --build "$build" -j "$jobs" --target vorn_fuzz vorn_picture_files >"$build.build.log" 2>&1 ||
    die "building failed (see $build.build.log)"

# name, then its seed folders
targets=(
    "strip|$build/data|$root/fuzz/corpus/strip"
    "hsc|$root/fuzz/corpus/hsc"
    "position|$root/tests/analyze/positions|$root/fuzz/corpus/position"
    "script|$root/tests/web/scripts|$root/fuzz/corpus/script"
)

mkdir -p "$build/artifacts"
# libFuzzer ends a timed run without running exit handlers, so no target can clean up after
# itself: their temporary files go to a folder that this script removes.
TMPDIR="$(mktemp -d "$build/tmp.XXXXXX")" || die "cannot create a temporary folder in $build"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
pids=()
for entry in "${targets[@]}"; do
    name="${entry%%|*}"
    IFS='|' read -r -a seeds <<<"${entry#*|}"
    existing=()
    for seed in "${seeds[@]}"; do
        [ -d "$seed" ] && existing+=("$seed")
    done
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    echo "==> fuzzing the $name loader for $seconds s"
    "$build/fuzz/vorn_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$corpus" "${existing[@]}" >"$build/fuzz-$name.log" 2>&1 &
    pids+=("$!|$name")
done

failed=0
for entry in "${pids[@]}"; do
    pid="${entry%%|*}"
    name="${entry#*|}"
    if wait "$pid"; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$name.log")"
        echo "==> $name: ${runs:-?} inputs, no fault"
    else
        failed=1
        echo "==> $name: FAULT (log: $build/fuzz-$name.log)" >&2
        grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$build/fuzz-$name.log" | head -n 20 >&2
    fi
done
exit "$failed"
