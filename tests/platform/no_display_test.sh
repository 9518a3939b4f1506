#!/usr/bin/env bash
# The desktop game started where there is no display (an ssh session without forwarding)
# stops at once with one line that says so and points to --headless, and writes nothing.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: no_display_test.sh VORN_BINARY
# Exit status 0 passed, 1 failed.
set -uo pipefail

vorn="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*"
    [ -f "$work/stderr.txt" ] && sed 's/^/  stderr: /' "$work/stderr.txt"
    exit 1
}

cd "$work" || fail "cannot enter $work"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VORN_NO_MESSAGE_BOX=1 \
    timeout 10 "$vorn" --nosound </dev/null >"$work/stdout.txt" 2>"$work/stderr.txt"
status=$?
[ "$status" != 124 ] || fail "vorn was still running after 10 s without a display"
[ "$status" = 1 ] || fail "exit status $status without a display, expected 1"
[ "$(wc -l <"$work/stderr.txt")" = 1 ] || fail "stderr is not one line"
grep -q "display" "$work/stderr.txt" || fail "stderr does not say that there is no display"
grep -q -- "--headless" "$work/stderr.txt" || fail "stderr does not point to --headless"
[ ! -e "$work/vorn.hsc" ] || fail "vorn.hsc was written although the game could not start"
echo "passed"
