#!/usr/bin/env bash
# Plays the opening of a match in the real desktop window on a virtual X server: the title,
# a typed name, one click on the board, the computer's answer, F4. Checks what the window
# shows at the stones' pixels, the exit status and the saved vorn.hsc.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: window_test.sh VORN_BINARY DATA_DIR [installed]
# With "installed", VORN_BINARY is an installed game, which keeps vorn.hsc in the player's
# data folder ($XDG_DATA_HOME/vorn) instead of the folder it was started from.
# Exit status 0 passed, 1 failed, 77 skipped (no xvfb-run, xdotool or ImageMagick).
set -uo pipefail

vorn="$1"
data_dir="$2"
layout="${3:-}"
skip_status=77

for tool in xvfb-run xdotool import convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (see .ci/packages.txt)"
        exit "$skip_status"
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_run.sh"
# A fatal error must end the run at once, not wait for someone to close a message box.
export VORN_NO_MESSAGE_BOX=1
export XDG_DATA_HOME="$work/data-home"
saved="$work/vorn.hsc"
[ "$layout" = installed ] && saved="$XDG_DATA_HOME/vorn/vorn.hsc"

fail() {
    echo "FAILED: $*" >&2
    if [ -f "$work/trace.txt" ]; then
        echo "--- the game's trace (without FM writes):" >&2
        grep -v ' fm ' "$work/trace.txt" >&2
    fi
    if [ -n "${WINDOW_TEST_KEEP:-}" ]; then
        mkdir -p "$WINDOW_TEST_KEEP" && cp "$work"/*.png "$WINDOW_TEST_KEEP"/ 2>/dev/null
        echo "screenshots kept in $WINDOW_TEST_KEEP" >&2
    fi
    exit 1
}

# Retries a check every 0.1 s until it holds or `seconds` have passed.
wait_for() {
    local what="$1" seconds="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "no $what within $seconds s"
        sleep 0.1
    done
}

trace_count() { grep -c -- "$1" "$work/trace.txt" 2>/dev/null || true; }
trace_has_at_least() { [ "$(trace_count "$2")" -ge "$1" ]; }

# The game's 640 x 480 screen as the window shows it, cut out of the whole X screen.
window_shot() {
    import -window root "$work/root.png" 2>/dev/null &&
        convert "$work/root.png" -crop "640x480+${window_x}+${window_y}" +repage "$work/$1"
}

# "R G B" (0 to 255) of one pixel.
pixel_rgb() {
    convert "$work/$1[1x1+$2+$3]" -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}

# A 6-bit palette channel as the window shows it.
channel8() { echo $((($1 * 255 + 31) / 63)); }

# True when the pixel is the palette colour (6-bit channels) within one step of rounding.
pixel_is() {
    local shot="$1" x="$2" y="$3" r g b
    read -r r g b < <(pixel_rgb "$shot" "$x" "$y")
    local want=("$(channel8 "$4")" "$(channel8 "$5")" "$(channel8 "$6")") got=("$r" "$g" "$b")
    for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        ((d >= -2 && d <= 2)) || return 1
    done
}

# The stone of cell (x, y) has its centre C in the fill colour and its highlight at
# C + (-3, -2) in attribute 15 of the board palette.
stone_is() {
    local shot="$1" cx=$((20 * $2 - 9)) cy=$((20 * $3 - 10))
    shift 3
    pixel_is "$shot" "$cx" "$cy" "$@" && pixel_is "$shot" $((cx - 3)) $((cy - 2)) 58 52 46
}
human_stone=(0 0 32)    # board attribute 11
computer_stone=(55 0 0) # board attribute 4

pixels_differing() { compare -metric AE -fuzz 3% "$work/$1" "$work/$2" null: 2>&1 || true; }

# --- The reference: the title as the headless backend draws it at the same moment.
mkdir -p "$work/headless"
printf 'until Menu\nshot title-reference.png\nkey F4\n' >"$work/headless/title.script"
(cd "$work/headless" && "$vorn" --headless --script title.script --data-dir "$data_dir") ||
    fail "the headless reference run failed"
cp "$work/headless/title-reference.png" "$work/"

title_shown() {
    window_shot title.png || return 1
    local differing
    differing="$(pixels_differing title.png title-reference.png)"
    # The tune's progress bar may have grown by a few pixels in between.
    [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -lt 3000 ]
}

# --- The desktop run, in a fresh folder: a first run with no vorn.hsc.
cd "$work" || fail "cannot enter $work"
"$vorn" --scale 1 --data-dir "$data_dir" --trace "$work/trace.txt" >"$work/vorn.log" 2>&1 &
vorn_pid=$!

window_id=""
find_window() { window_id="$(xdotool search --name '^vorn$' 2>/dev/null | head -n 1)" && [ -n "$window_id" ]; }
wait_for "vorn window" 15 find_window
geometry_value() { xdotool getwindowgeometry --shell "$window_id" | sed -n "s/^$1=//p"; }
window_x="$(geometry_value X)"
window_y="$(geometry_value Y)"
window_size="$(geometry_value WIDTH)x$(geometry_value HEIGHT)"
if [ "$window_size" != 640x480 ]; then
    fail "the window is $window_size, not 640x480 at --scale 1"
fi

wait_for "title picture in the window" 15 title_shown
echo "title shown"

# Escape ends the title tune. The menu drops keys that arrive before it is ready or while it
# handles the key before: one key at a time, each after the look-up of the one before.
xdotool key Escape
wait_for "menu ready after the title tune" 15 trace_has_at_least 1 ' menu ready$'
typed="$(trace_count '^[0-9.]* load$')"
for letter in a b c; do
    xdotool type "$letter"
    typed=$((typed + 1))
    wait_for "look-up after typing '$letter'" 10 trace_has_at_least "$typed" '^[0-9.]* load$'
    sleep 0.2
done
xdotool key Return
wait_for "first human turn" 15 trace_has_at_least 1 'phase HumanInput'

# Cell (16, 12) at level 2, the human moving first.
human_x=16
human_y=12
window_shot before-click.png || fail "no screenshot before the click"
stone_is before-click.png "$human_x" "$human_y" "${human_stone[@]}" &&
    fail "cell ($human_x, $human_y) shows a stone before the click"
xdotool mousemove --window "$window_id" $((20 * human_x - 9)) $((20 * human_y - 10)) click 1
wait_for "computer's answer" 15 trace_has_at_least 2 'phase HumanInput'
grep -q "human $human_x $human_y\$" "$work/trace.txt" || fail "the click did not place a stone at ($human_x, $human_y)"
read -r computer_x computer_y < <(sed -n 's/^[0-9.]* computer \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$work/trace.txt")
[ -n "${computer_x:-}" ] || fail "no computer move in the trace"

# Away from the stones, so that the game's cursor covers neither.
xdotool mousemove --window "$window_id" 630 470
both_stones_shown() {
    window_shot board.png && stone_is board.png "$human_x" "$human_y" "${human_stone[@]}" &&
        stone_is board.png "$computer_x" "$computer_y" "${computer_stone[@]}"
}
wait_for "human stone at ($human_x, $human_y) and red computer stone at ($computer_x, $computer_y)" 10 \
    both_stones_shown
echo "human stone at ($human_x, $human_y), computer's answer at ($computer_x, $computer_y)"

xdotool key F4
exited() { ! kill -0 "$vorn_pid" 2>/dev/null; }
wait_for "exit after F4" 10 exited
wait "$vorn_pid"
status=$?
vorn_pid=""
[ "$status" -eq 0 ] || fail "vorn exited with status $status: $(cat "$work/vorn.log")"

# The quit saved the table: that of a first run, sound on (2) and this month.
sed -n '/ phase Quit$/,$p' "$work/trace.txt" | grep -q ' save$' || fail "F4 did not save vorn.hsc"
[ -s "$saved" ] || fail "$saved is missing or empty"
if [ "$layout" = installed ] && [ -e "$work/vorn.hsc" ]; then
    fail "the installed game saved vorn.hsc in the folder it was started from"
fi
sound="$(od -An -tu4 -N4 "$saved" | tr -d ' ')"
month="$(od -An -c -j27 -N2 "$saved" | tr -d ' ')"
[ "$sound" = 2 ] || fail "vorn.hsc holds sound setting '$sound', not 2"
[ "$month" = "$(date +%m)" ] || fail "vorn.hsc holds month '$month', not $(date +%m)"
echo "passed: exit status 0, vorn.hsc saved"
