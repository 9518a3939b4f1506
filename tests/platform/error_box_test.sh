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

# The game's own window (also named vorn) opens before the error is reported; it is noted,
# so that it is never taken for the box (under Wine it may still be shown beside the box).
visible_windows_named_vorn() {
    local id
    for id in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "vorn":.*/\1/p'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done
}
game_windows=" "
for _ in $(seq 100); do
    # Seen before the error was reported, so never the box.
    seen="$(visible_windows_named_vorn | tr '\n' ' ')"
    grep -q "cannot find vorn_11.dat" "$work/stderr.txt" && break
    game_windows+="$seen"
    kill -0 "$vorn_pid" 2>/dev/null || fail "vorn ended without showing a message box"
    sleep 0.1
done
grep -q "cannot find vorn_11.dat" "$work/stderr.txt" || fail "stderr does not name the missing file"
box=""
new_window_named_vorn() {
    local id
    for id in $(visible_windows_named_vorn); do
        [[ "$game_windows" == *" $id "* ]] || {
            box="$(xwininfo -id "$id")"
            return 0
        }
    done
    return 1
}
for _ in $(seq 100); do
    new_window_named_vorn && break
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
# A box just mapped may not take a click yet: clicked again while the program still runs.
for _ in 1 2 3; do
    xdotool mousemove $((left + width / 2)) $((top + height - 20)) click 1
    wait_for_exit 30 && break
done
[ -z "$vorn_pid" ] || fail "vorn still runs after OK was clicked"
[ "$status" = 1 ] || fail "exit status $status after a fatal error, expected 1"

VORN_NO_MESSAGE_BOX=1 "$vorn" --data-dir "$missing" --nosound </dev/null 2>"$work/stderr.txt" &
vorn_pid=$!
wait_for_exit 100 || fail "with VORN_NO_MESSAGE_BOX=1 vorn still waits"
[ "$status" = 1 ] || fail "exit status $status with VORN_NO_MESSAGE_BOX=1, expected 1"
echo "passed"
