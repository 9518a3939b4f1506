#!/usr/bin/env bash
# ./run.sh builds the game and what it needs, not every test and benchmark, and then starts
# it with the arguments given. The checkout's scripts run in a copy of their own, with cmake,
# dpkg-query and the game replaced by stand-ins that note how they were called.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: run_builds_the_game_test.sh SOURCE_DIR
set -uo pipefail

source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*"
    sed 's/^/  calls: /' "$work/calls.txt" 2>/dev/null
    exit 1
}

root="$work/checkout"
mkdir -p "$root/.ci" "$root/build/release" "$work/bin"
cp "$source_dir/run.sh" "$root/"
cp "$source_dir"/.ci/*.sh "$source_dir/.ci/packages.txt" "$root/.ci/"
stand_in() {
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n%s\n' "$1" "$work/calls.txt" "$2" >"$3"
    chmod +x "$3"
}
stand_in cmake "" "$work/bin/cmake"
stand_in dpkg-query "echo 'install ok installed'" "$work/bin/dpkg-query"
stand_in vorn "" "$root/build/release/vorn"

PATH="$work/bin:$PATH" bash "$root/run.sh" --scale 2 >"$work/out.txt" 2>&1 ||
    fail "run.sh failed: $(cat "$work/out.txt")"
builds="$(grep -c '^cmake --build' "$work/calls.txt")"
[ "$builds" = 1 ] || fail "run.sh built $builds times"
grep -q -- '^cmake --build --preset release .*--target vorn vorn_icon$' "$work/calls.txt" ||
    fail "run.sh does not build only the game (vorn and its icon)"
grep -q -x 'vorn --scale 2' "$work/calls.txt" || fail "run.sh did not start the game with its arguments"
echo "passed"
