#!/usr/bin/env bash
# Clicks whose press and release come at the same moment (a synthetic click, a touchpad
# tap) work on the menu and on the result screen, which both read the keyboard between
# their mouse reads: the table field opens the result screen, and its quit spot ends the
# game before the script runs out.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: quick_click_test.sh VORN_BINARY DATA_DIR
set -uo pipefail

vorn="$1"
data_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
until Menu
key ESC
wait 1
move 95 95
down
up
until NextChoice 10
wait 1
move 580 370
down
up
until Quit 5
SCRIPT

cd "$work" || exit 1
if ! HOME="$work" "$vorn" --headless --script "$work/script.txt" --data-dir "$data_dir" \
    --trace "$work/trace.txt" 2>"$work/stderr.txt"; then
    echo "FAILED: the run did not end well"
    sed 's/^/  stderr: /' "$work/stderr.txt"
    grep -v ' fm ' "$work/trace.txt" | sed 's/^/  trace: /'
    exit 1
fi
echo "passed"
