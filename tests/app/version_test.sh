#!/usr/bin/env bash
# Fails when a file that states the version disagrees with CMake's project version, its one
# home: the Debian changelog, the manual pages and the AppStream data's latest release.
# Usage: version_test.sh SOURCE_DIR VERSION
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail

source_dir="$1"
version="$2"
failures=0

# agrees FILE FOUND: FOUND is what FILE states.
agrees() {
    if [ "$2" != "$version" ]; then
        echo "FAIL: $1 states version '${2:-none}', CMakeLists.txt's project() line $version" >&2
        failures=$((failures + 1))
    fi
}

agrees debian/changelog "$(sed -n '1s/^vorn (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")"
for page in dist/vorn.6 dist/vorn-analyze.6; do
    agrees "$page" "$(sed -n 's/^\.TH .* "vorn \([^"]*\)" .*/\1/p' "$source_dir/$page")"
done
agrees dist/org.vorngame.Vorn.metainfo.xml "$(grep -m1 -o '<release version="[^"]*"' \
    "$source_dir/dist/org.vorngame.Vorn.metainfo.xml" | sed 's/.*="\(.*\)"/\1/')"
[ "$failures" -eq 0 ] || exit 1
echo "version $version everywhere"
