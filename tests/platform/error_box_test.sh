#!/usr/bin/env bash
# A fatal error of a run without a terminal (as from the desktop file) is shown in a message
# box as well as on stderr, its lines broken to fit the screen; closing the box ends the run
# with status 1. With
# VORN_NO_MESSAGE_BOX=1 the same run ends at once without a box.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: error_box_test.sh VORN_BINARY      (starts its own virtual X server)
# Exit status 0 passed, 1 failed, 77 skipped (no xvfb-run, xdotool or xwininfo).
set -uo pipefail

vorn="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_run.sh"

require_programs xdotool xwininfo
unset VORN_NO_MESSAGE_BOX

fail() {
    echo "FAILED: $*"
    [ -f "$work/stderr.txt" ] && sed 's/^/  stderr: /' "$work/stderr.txt"
    exit 1
}

cd "$work" || fail "cannot enter $work"
# A long folder name makes a message wider than the screen, which the box must break.
missing="$work/missing-$(printf '%0150d' 0)"
"$vorn" --data-dir "$missing" --nosound </dev/null 2>"$work/stderr.txt" &
vorn_pid=$!

# The game's own window (also named vorn) is closed before the error is reported.
for _ in $(seq 100); do
    grep -q "cannot find vorn_11.dat" "$work/stderr.txt" && break
    kill -0 "$vorn_pid" 2>/dev/null || fail "vorn ended without showing a message box"
    sleep 0.1
done
grep -q "cannot find vorn_11.dat" "$work/stderr.txt" || fail "stderr does not name the missing file"
box=""
for _ in $(seq 100); do
    box="$(xwininfo -name vorn 2>/dev/null)" && break
    kill -0 "$vorn_pid" 2>/dev/null || fail "vorn ended without showing a message box"
    sleep 0.1
done
[ -n "$box" ] || fail "no window named vorn within 10 s"

# The box's only button, OK, sits at the middle of its bottom edge.
left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$box")
top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$box")
width=$(awk '/Width:/ {print $2}' <<<"$box")
height=$(awk '/Height:/ {print $2}' <<<"$box")
screen_width=$(xwininfo -root | awk '/Width:/ {print $2}')
[ "$left" -ge 0 ] && [ $((left + width)) -le "$screen_width" ] ||
    fail "the box ($width pixels from x $left) does not fit the screen: its lines are not broken"
xdotool mousemove $((left + width / 2)) $((top + height - 20)) click 1
wait_for_exit 100 || fail "vorn still runs after OK was clicked"
[ "$status" = 1 ] || fail "exit status $status after a fatal error, expected 1"

VORN_NO_MESSAGE_BOX=1 "$vorn" --data-dir "$missing" --nosound </dev/null 2>"$work/stderr.txt" &
vorn_pid=$!
wait_for_exit 100 || fail "with VORN_NO_MESSAGE_BOX=1 vorn still waits"
[ "$status" = 1 ] || fail "exit status $status with VORN_NO_MESSAGE_BOX=1, expected 1"
echo "passed"
