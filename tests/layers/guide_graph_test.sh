#!/usr/bin/env bash
# The guide's include graph is the one include_graph.sh prints for src/ as it is.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: guide_graph_test.sh DESIGN.md SRC_DIR
set -uo pipefail
guide="$1"
src="$2"
graph="$(dirname "${BASH_SOURCE[0]}")/include_graph.sh"

# The first plain block after the line that names include_graph.sh.
quoted="$(awk '/`tests\/layers\/include_graph.sh`/ { seen = 1 }
               seen && /^```$/ { if (inside) exit; inside = 1; next }
               inside { print }' "$guide")"
actual="$(bash "$graph" "$src")"
if [ -z "$quoted" ]; then
    echo "FAILED: no block after the line naming tests/layers/include_graph.sh in $guide"
    exit 1
fi
if [ "$quoted" != "$actual" ]; then
    echo "FAILED: the guide's include graph is not the one src/ has; the block should read:"
    echo "$actual"
    echo "--- differences (< guide, > src/):"
    diff <(echo "$quoted") <(echo "$actual")
    exit 1
fi
echo "passed: the guide's include graph is src/'s ($(echo "$actual" | wc -l) pairs)"
