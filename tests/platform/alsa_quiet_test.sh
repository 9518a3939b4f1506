#!/usr/bin/env bash
# With no sound device the desktop game says so in one line of its own and plays on: ALSA,
# which SDL tries for sound, prints nothing of its own before it (it printed eight lines).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: alsa_quiet_test.sh VORN_BINARY DATA_DIR      (starts its own virtual X server)
# ALSA is given an empty configuration, so that it finds no device on any machine.
# Exit status 0 passed, 1 failed, 77 skipped (no xvfb-run, xdotool or ALSA library).
set -uo pipefail

vorn="$1"
data_dir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_run.sh"

require_programs xdotool
ldconfig -p 2>/dev/null | grep -q 'libasound\.so\.2' || {
    echo "skipped: no ALSA library, so SDL has no ALSA driver to try"
    exit 77
}
export VORN_NO_MESSAGE_BOX=1

fail() {
    echo "FAILED: $*"
    [ -f "$work/stderr.txt" ] && sed 's/^/  stderr: /' "$work/stderr.txt"
    exit 1
}

cd "$work" || fail "cannot enter $work"
: >"$work/empty-alsa.conf"
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/empty-alsa.conf" \
    "$vorn" --scale 1 --data-dir "$data_dir" --trace "$work/trace.txt" \
    >"$work/stdout.txt" 2>"$work/stderr.txt" &
vorn_pid=$!
for _ in $(seq 150); do
    grep -q 'phase Menu' "$work/trace.txt" 2>/dev/null && break
    sleep 0.1
done
grep -q 'phase Menu' "$work/trace.txt" 2>/dev/null || fail "the game did not reach the menu"
xdotool key F4
wait_for_exit 100 || fail "vorn still runs 10 s after F4"
[ "$status" = 0 ] || fail "exit status $status after F4"
# The sanitizer build adds its own summary at the exit; the game's lines and ALSA's count.
grep -q '^ALSA' "$work/stderr.txt" && fail "ALSA printed lines of its own"
[ "$(grep -c '^vorn:' "$work/stderr.txt")" = 1 ] || fail "the game did not print one line"
grep -q '^vorn: no audio device (ALSA' "$work/stderr.txt" || fail "the game's line is not about audio"
echo "passed"
