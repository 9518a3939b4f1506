#!/usr/bin/env bash
# The port's own keys in the real window never reach the game: on the menu with a name of
# three characters typed, Enter starts a match, but Alt+Enter (full screen) and F12 (a
# screenshot, which must appear) do not. Without a window manager the full-screen switch
# itself cannot be seen from outside, so only its keeping Enter from the game is checked.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: port_keys_test.sh VORN_BINARY DATA_DIR      (starts its own virtual X server)
# Exit status 0 passed, 1 failed, 77 skipped (no xvfb-run or xdotool).
set -uo pipefail

vorn="$1"
data_dir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_run.sh"

require_programs xdotool
export VORN_NO_MESSAGE_BOX=1

# Waits up to `seconds` for at least `least` trace lines matching `pattern`.
wait_for_trace() {
    local least="$1" pattern="$2" seconds="$3" deadline=$((SECONDS + $3))
    until [ "$(count "$pattern")" -ge "$least" ]; do
        ((SECONDS < deadline)) || fail "no '$pattern' in the trace within $seconds s"
        sleep 0.1
    done
}

cd "$work" || fail "cannot enter $work"
"$vorn" --scale 1 --nosound --data-dir "$data_dir" --trace "$work/trace.txt" >"$work/vorn.log" 2>&1 &
vorn_pid=$!

wait_for_trace 1 'phase Menu' 15
sleep 0.5
xdotool key Escape # ends the title tune
wait_for_trace 1 'menu ready' 15
for letter in a b c; do
    loads="$(count ' load$')"
    xdotool type "$letter"
    wait_for_trace $((loads + 1)) ' load$' 10
    sleep 0.2
done

xdotool key alt+Return
sleep 0.5
xdotool key F12
wait_for_trace 1 'screenshot vorn-0001.png' 5
[ -s "$work/vorn-0001.png" ] || fail "F12 wrote no vorn-0001.png"
# The window title tells the player for a moment, then says vorn again.
window="$(xdotool search --pid "$vorn_pid" --name '^vorn' | head -1)"
title="$(xdotool getwindowname "$window" 2>/dev/null)"
[ "$title" = "vorn - saved vorn-0001.png" ] || fail "the window title after F12 is '$title'"
sleep 2.5
title="$(xdotool getwindowname "$window" 2>/dev/null)"
[ "$title" = "vorn" ] || fail "the window title 2.5 s after F12 is '$title'"
xdotool key alt+Return
sleep 0.5
[ "$(count 'phase MatchSetup')" = 0 ] || fail "Alt+Enter or F12 reached the game: a match started"

xdotool key Return
wait_for_trace 1 'phase MatchSetup' 10
xdotool key F4
wait_for_exit 100 || fail "vorn still runs 10 s after F4"
[ "$status" = 0 ] || fail "exit status $status after F4: $(cat "$work/vorn.log")"

# A scale too large for the 1024 x 768 desktop is lowered to the largest that fits, 1.
rm -f "$work/trace.txt"
"$vorn" --scale 16 --nosound --data-dir "$data_dir" --trace "$work/trace.txt" \
    >"$work/vorn.log" 2>&1 &
vorn_pid=$!
wait_for_trace 1 'phase Title' 15
window="$(xdotool search --pid "$vorn_pid" --name '^vorn' | head -1)"
size="$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}')"
[ "$size" = "640x480" ] || fail "the window for --scale 16 is $size, not 640x480"
grep -q -- "--scale 16 does not fit the desktop; using 1" "$work/vorn.log" ||
    fail "no line says that --scale 16 was lowered: $(cat "$work/vorn.log")"
xdotool key F4
wait_for_exit 100 || fail "vorn still runs 10 s after F4"
echo "passed"
