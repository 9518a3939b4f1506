#!/usr/bin/env bash
# The checks that hold the coding rules of docs/DESIGN.md section 9 beside the compiler: the
# format (clang-format-16) and the names (clang-tidy-16's readability-identifier-naming, as
# .clang-tidy sets it). ./test.sh runs both after the release build; by hand:
#   .ci/source-checks.sh [BUILD_DIR]    (default build/release, for compile_commands.json)
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build/release}"
jobs="${VORN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cd "$root" || exit 1

fail() {
    echo "error: $*" >&2
    exit 1
}

command -v clang-format-16 >/dev/null || fail "clang-format-16 is missing (it is in .ci/packages.txt)"
command -v run-clang-tidy-16 >/dev/null || fail "run-clang-tidy-16 is missing (clang-tidy-16 is in .ci/packages.txt)"

# Every C++ source of the checkout, the backends of other systems included.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
echo "==> format: clang-format-16 --dry-run over ${#sources[@]} files"
if ! clang-format-16 --dry-run -Werror "${sources[@]}"; then
    fail "these files are not formatted as .clang-format says: run clang-format-16 -i on them"
fi

# The names: every source the release build compiles, with the headers they include. The
# other systems' backends are not in that build; the format check above covers them.
[ -f "$build_dir/compile_commands.json" ] || fail "no $build_dir/compile_commands.json: build the release preset first"
echo "==> names: clang-tidy-16 readability-identifier-naming, $jobs jobs"
output="$(run-clang-tidy-16 -p "$build_dir" -j "$jobs" -quiet "$root/(src|tests|tools|bench|fuzz)/" 2>&1)"
status=$?
if [ $status -ne 0 ]; then
    echo "$output" | grep -E -A3 'error:' | grep -v '^clang-tidy-16 ' >&2
    fail "names that break the naming rules of docs/DESIGN.md section 9 (above): rename them, or mark a name the game's rules give with NOLINT and the reason"
fi
echo "==> the format and the names follow the rules"
