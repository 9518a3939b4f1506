#!/usr/bin/env bash
# The unpacked portable build inside the bare Debian system, beside the build tree's own
# programs outside it: the version, the analysis of every example position, a game that
# finds its pictures in data/ beside the program with no --data-dir, and a window asked for
# where SDL finds no X11 library to open.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: chroot_checks.sh ROOT PORTABLE_DIR REFERENCE_BUILD_DIR POSITIONS_DIR WORK_DIR
set -uo pipefail

root="$1"
portable="$2"
reference="$3"
positions="$4"
work="$5"
in_chroot="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/in_chroot.sh"
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# inside PROGRAM [ARGS...]: PROGRAM of the portable folder, run inside ROOT from the current
# folder, the positions and the work folder shown there too.
inside() {
    local program="$1"
    shift
    VORN_CHROOT="$root" VORN_CHROOT_PROGRAM="$portable/$program" VORN_CHROOT_SHOW="$positions:$work" \
        "$in_chroot" "$@"
}

# same_output WHAT COMMAND...: the command's output and status inside equal the reference's.
same_output() {
    local what="$1" program="$2"
    shift 2
    local want got want_status got_status
    want="$("$reference/$program" "$@" 2>&1)"
    want_status=$?
    got="$(inside "$program" "$@" 2>&1)"
    got_status=$?
    if [ "$got_status" != "$want_status" ] || [ "$got" != "$want" ]; then
        fail "$what: status $want_status in the build tree, $got_status inside $root; the output's first differences:
$(diff <(echo "$want") <(echo "$got") | head -n 12)"
        return
    fi
    echo "$what: the same (status $got_status, $(wc -c <<<"$got") bytes of output)"
}

rm -rf "$work"
mkdir -p "$work/reference" "$work/inside" || exit 1
cd "$work" || exit 1

same_output "vorn --version" vorn --version
same_output "vorn-analyze --version" vorn-analyze --version
for position in "$positions"/*.pos; do
    same_output "vorn-analyze $(basename "$position")" vorn-analyze "$position"
done

# The title screen, shot by a headless run that is told nothing of where the pictures are.
printf 'until Menu\nshot title.png\nkey F4\n' >"$work/title.script"
(cd "$work/reference" && "$reference/vorn" --headless --script ../title.script --save-dir . \
    --data-dir "$reference/data") || fail "the reference run of the title failed"
(cd "$work/inside" && inside vorn --headless --script ../title.script --save-dir .) ||
    fail "the portable build without --data-dir failed inside $root"
if cmp -s "$work/reference/title.png" "$work/inside/title.png"; then
    echo "title screen without --data-dir: the same PNG as the build tree's"
else
    fail "the title screen inside $root differs from the build tree's"
fi
# A display named, but no X11 or Wayland library to reach it with: the game's own message.
message="$(cd "$work/inside" && VORN_NO_MESSAGE_BOX=1 DISPLAY=:99 inside vorn 2>&1)"
status=$?
expected="vorn: no display to open the window on (SDL found only its offscreen driver); vorn --headless --script FILE plays without one"
if [ "$status" -eq 1 ] && [ "$message" = "$expected" ]; then
    echo "a window without X11 libraries: status 1 and the game's message"
else
    fail "a window without X11 libraries inside $root: status $status, \"$message\""
fi
exit $((failures > 0))
