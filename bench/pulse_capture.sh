#!/usr/bin/env bash
# Plays the desktop game's title tune into a private PulseAudio server and compares how long
# its monitor heard sound with the headless recording of the same tune.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: bench/pulse_capture.sh   (needs pulseaudio, pulseaudio-utils, xvfb-run, python3)
# Builds nothing: run it after a Release build in build/release (or $VORN_BUILD_DIR).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_BUILD_DIR:-$root/build/release}"
for tool in pulseaudio parec xvfb-run python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run"
XDG_RUNTIME_DIR="$work" PULSE_RUNTIME_PATH="$work/run" HOME="$work" \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n -L "module-null-sink sink_name=out" \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" >"$work/server.log" 2>&1 &
server_pid=$!
export PULSE_SERVER="unix:$work/native"
sleep 1

# Seconds from the first to the last 10 ms block louder than a whisper, in raw 16-bit mono.
heard_seconds() {
    python3 - "$1" "$2" <<'PY'
import array, sys
data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):]
samples = array.array('h', data[: len(data) // 2 * 2])
block = 49716 // 100
loud = [i for i in range(0, len(samples) - block, block) if max(map(abs, samples[i:i + block])) > 200]
print("%.2f" % ((loud[-1] - loud[0]) / 49716) if loud else "0")
PY
}

parec -d out.monitor --raw --format=s16le --rate=49716 --channels=1 --latency-msec=20 >"$work/monitor.raw" &
parec_pid=$!
sleep 0.5
(cd "$work" && SDL_AUDIODRIVER=pulseaudio timeout 16 xvfb-run -a "$build/vorn" --scale 1 \
    --data-dir "$build/data" >"$work/vorn.log" 2>&1)
kill "$parec_pid"
printf 'wav %s\nwait 16\n' "$work/title.wav" >"$work/title.script"
"$build/vorn" --headless --script "$work/title.script" --data-dir "$build/data" >/dev/null 2>&1

echo "title tune heard on PulseAudio's monitor: $(heard_seconds "$work/monitor.raw" 0) s"
echo "title tune in the headless recording:     $(heard_seconds "$work/title.wav" 44) s"
