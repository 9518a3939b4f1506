#!/usr/bin/env bash
# Prints which folders of src/ include which, with the number of #include lines, one pair a
# line ("game -> board (7)"); the backends count as platform/. The guide's include graph
# (docs/DESIGN.md, section 1) is this output, which guide_graph_test.sh holds it to.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: include_graph.sh [SRC_DIR]   (default: the src/ beside this script's tests/)
set -uo pipefail
src="${1:-$(dirname "${BASH_SOURCE[0]}")/../../src}"
cd "$src" || exit 2
folders="$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f ')"
grep -rHoE '^#include ["<][a-z]+/' --include=*.cpp --include=*.h . |
    sed -E 's#^\./([a-z]+)/.*:\#include ["<]([a-z]+)/#\1 \2#' |
    awk -v folders=" $folders" '$1 != $2 && index(folders, " " $2 " ") { n[$1 " -> " $2]++ }
        END { for (k in n) print k " (" n[k] ")" }' | sort
