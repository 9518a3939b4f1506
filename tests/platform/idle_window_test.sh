#!/usr/bin/env bash
# What the desktop window must still do while the game sleeps waiting for input (the menu
# wakes once a second): a frame that the refresh limit held back (the second of two pointer
# moves in quick succession) is shown within a moment, and the screenshot notice leaves the
# window title after its two seconds, not at the next wake.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: idle_window_test.sh VORN_BINARY DATA_DIR      (starts its own virtual X server)
# Exit status 0 passed, 1 failed, 77 skipped (no xvfb-run, xdotool or ImageMagick).
set -uo pipefail

vorn="$1"
data_dir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_run.sh"

require_programs xdotool import convert
export VORN_NO_MESSAGE_BOX=1

wait_for_trace() {
    local pattern="$1" deadline=$((SECONDS + 15))
    until [ "$(count "$pattern")" -ge 1 ]; do
        ((SECONDS < deadline)) || fail "no '$pattern' in the trace within 15 s"
        sleep 0.1
    done
}

# "R G B" of one pixel of the window as the X screen shows it.
window_pixel() {
    import -window root "$work/root.png" 2>/dev/null || return 1
    convert "$work/root.png[1x1+$((window_x + $1))+$((window_y + $2))]" \
        -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}

# The game's arrow has its tip black and, five rows down, its body white.
cursor_at() {
    [ "$(window_pixel "$1" "$2")" = "0 0 0" ] &&
        [ "$(window_pixel $(($1 + 2)) $(($2 + 5)))" = "255 255 255" ]
}

cd "$work" || fail "cannot enter $work"
"$vorn" --scale 1 --nosound --data-dir "$data_dir" --trace "$work/trace.txt" >"$work/vorn.log" 2>&1 &
vorn_pid=$!
wait_for_trace 'phase Menu'
window="$(xdotool search --sync --pid "$vorn_pid" --name '^vorn' | head -1)"
eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\([XY]\)=/window_\L\1=/p')"
sleep 0.5
xdotool key Escape # ends the title tune
wait_for_trace 'menu ready'

# Two moves some microseconds apart: the second frame comes within the refresh interval of
# the first, and the game then sleeps for input.
xdotool mousemove --window "$window" 300 330
sleep 1.5
cursor_at 300 330 || fail "the cursor is not shown at (300, 330)"
xdotool mousemove --window "$window" 310 340 mousemove --window "$window" 330 360
sleep 0.3
cursor_at 330 360 || fail "0.3 s after the pointer stopped, the window still shows an older frame"

xdotool key F12
wait_for_trace 'screenshot vorn-0001.png'
title="$(xdotool getwindowname "$window")"
[ "$title" = "vorn - saved vorn-0001.png" ] || fail "the window title after F12 is '$title'"
# A move half-way wakes the game: its wakes a second apart then come half a second after the
# notice's end.
sleep 0.5
xdotool mousemove --window "$window" 340 370
sleep 1.8
title="$(xdotool getwindowname "$window")"
[ "$title" = "vorn" ] || fail "the window title 2.3 s after F12 is '$title'"

xdotool key F4
wait_for_exit 100 || fail "vorn still runs 10 s after F4"
[ "$status" = 0 ] || fail "exit status $status after F4: $(cat "$work/vorn.log")"
echo "passed"
