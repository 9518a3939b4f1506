#!/usr/bin/env bash
# Prints vorn's performance figures on this machine, in one run: CPU use while the desktop
# game waits at the menu and on the board (under Xvfb), the time from start to the first
# picture, the peak memory, Vedez's level-4 late-game move and the audio latency.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: bench/report.sh [SECONDS_PER_CPU_FIGURE]   (default 5)
# Builds what it needs in build/release (or $VORN_BUILD_DIR). Needs xvfb-run and xdotool.
# The game plays its sound into SDL's disk driver (to /dev/null), which takes the samples
# at the pace a sound card would, so the figures include rendering the FM chip.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_BUILD_DIR:-$root/build/release}"
seconds="${1:-5}"
game_wait_seconds=0.3 # the pause the game makes itself before drawing a picture

die() {
    echo "error: $*" >&2
    exit 1
}

if [ -z "${REPORT_INSIDE_XVFB:-}" ]; then
    if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
        die "SECONDS_PER_CPU_FIGURE must be a whole number above 0"
    fi
    for tool in xvfb-run xdotool cmake; do
        command -v "$tool" >/dev/null || die "$tool is not installed (see .ci/packages.txt)"
    done
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || die "cannot configure $build"
    fi
    echo "building vorn and the benchmarks in $build ..."
    cmake --build "$build" -j 3 --target vorn bench_opponent bench_sound_latency >/dev/null ||
        die "the build failed"
    export REPORT_INSIDE_XVFB=1
    exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" "$0" "$@"
fi

vorn="$build/vorn"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
work=""
run_dir=""
vorn_pid=""
cleanup() {
    if [ -n "$vorn_pid" ] && kill -0 "$vorn_pid" 2>/dev/null; then
        kill "$vorn_pid"
        wait "$vorn_pid" 2>/dev/null
    fi
    [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
# Arithmetic on decimal numbers: calc FORMAT EXPRESSION.
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
trace_count() {
    local count
    count="$(grep -c -- "$1" "$run_dir/trace.txt" 2>/dev/null)"
    echo "${count:-0}"
}

# Waits (polling every 5 ms, at most 30 s) until the trace holds `count` lines matching.
wait_for_trace() {
    local count="$1" pattern="$2" deadline=$((SECONDS + 30))
    until [ "$(trace_count "$pattern")" -ge "$count" ]; do
        ((SECONDS < deadline)) || die "the game did not reach '$pattern' (see $run_dir/vorn.log)"
        sleep 0.005
    done
}

# CPU seconds (user + system) the game has used so far.
cpu_seconds() {
    local fields
    read -r -a fields <"/proc/$vorn_pid/stat"
    # utime and stime are fields 14 and 15; the name in field 2 holds no blank here.
    calc "%.2f" "(${fields[13]} + ${fields[14]}) / $(getconf CLK_TCK)"
}

# Percent of one core the game uses over the next `seconds`.
cpu_percent() {
    local cpu0 wall0 cpu1 wall1
    cpu0="$(cpu_seconds)"
    wall0="$(now)"
    sleep "$seconds"
    cpu1="$(cpu_seconds)"
    wall1="$(now)"
    calc "%.1f" "100 * ($cpu1 - $cpu0) / ($wall1 - $wall0)"
}

peak_memory_mb() {
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$vorn_pid/status"
}

# A first run of the desktop game, from start to a click on the board, under `env`
# settings with extra options for vorn. Prints: menu CPU %, board CPU %, seconds to the
# first picture, peak MB, threads.
measure_game() {
    local settings=("$1") options
    read -r -a options <<<"$2"
    run_dir="$(mktemp -d -p "$work")"
    cd "$run_dir" || die "cannot enter $run_dir"
    local started first_picture menu_cpu board_cpu peak threads window_id loads
    started="$(now)"
    # shellcheck disable=SC2086 # the settings are NAME=VALUE words
    env ${settings[0]} "$vorn" --scale 1 --data-dir "$build/data" --trace "$run_dir/trace.txt" \
        "${options[@]}" >"$run_dir/vorn.log" 2>&1 &
    vorn_pid=$!
    wait_for_trace 1 'phase Menu'
    first_picture="$(calc "%.2f" "$(now) - $started - $game_wait_seconds")"

    window_id="$(xdotool search --sync --name '^vorn$' | head -n 1)"
    xdotool key Escape # ends the title tune
    wait_for_trace 1 'menu ready'
    # The title tune's last note still fades for some 7 s; the chip idles only after it.
    sleep 8
    menu_cpu="$(cpu_percent)"

    for letter in a b c; do
        loads="$(trace_count '^[0-9.]* load$')"
        xdotool type "$letter"
        wait_for_trace $((loads + 1)) '^[0-9.]* load$'
        sleep 0.2
    done
    xdotool key Return
    wait_for_trace 1 'phase HumanInput'
    sleep 1
    board_cpu="$(cpu_percent)"

    xdotool mousemove --window "$window_id" 311 230 click 1
    wait_for_trace 2 'phase HumanInput'
    sleep 0.5
    peak="$(peak_memory_mb)"
    threads="$(find "/proc/$vorn_pid/task" -mindepth 1 -maxdepth 1 | wc -l)"
    xdotool key F4
    wait "$vorn_pid"
    vorn_pid=""
    echo "$menu_cpu $board_cpu $first_picture $peak $threads"
}

work="$(mktemp -d)"
echo "playing the desktop game three times ($seconds s per CPU figure) ..."
read -r menu_cpu board_cpu first_picture peak threads < <(measure_game "" "")
read -r quiet_menu_cpu quiet_board_cpu _ _ _ < <(measure_game "" "--nosound")
read -r _ _ _ gl_peak gl_threads < <(measure_game "SDL_RENDER_DRIVER=opengl" "")

# --- Vedez and the sound, from their own benchmarks.
move="$("$build/bench/bench_opponent" --benchmark_filter='^ComputerMove/lateGame/level4/' 2>/dev/null |
    awk '/_median/ { print $2 " " $3 }')"
latency="$("$build/bench/bench_sound_latency" 2>/dev/null | grep -E '^(audio driver|key-on|with the device)')"

echo
echo "vorn performance on $(uname -n), $(nproc) cores, $(date -u +%Y-%m-%d)"
echo "  CPU while waiting at the menu:        $menu_cpu % of one core (goal below 2 %)"
echo "  CPU while waiting for a board click:  $board_cpu % of one core (goal below 2 %)"
echo "    the same with --nosound:            $quiet_menu_cpu % and $quiet_board_cpu %"
echo "  start to first picture:               $first_picture s (without the game's own $game_wait_seconds s wait)"
echo "  peak memory (VmHWM):                  $peak MB, $threads threads (goal below 40 MB)"
echo "    with SDL_RENDER_DRIVER=opengl:      $gl_peak MB, $gl_threads threads"
echo "  Vedez's level-4 late-game move:       ${move:-not measured} median (goal below 0.5 ms)"
echo "  audio latency:"
while IFS= read -r line; do
    echo "    $line"
done <<<"${latency:-not measured}"

# --- The sound's figures, each beside its quiet figure and their ratio: the game with sound
# on SDL's dummy driver (whose device the game lets go while the sound rests) and, where
# pulseaudio is installed, on a private PulseAudio server with a null sink, its CPU counted
# with the game's; the audio latency on both; the first sound after a silent spell beside
# the running device's; the title tune as the server's monitor heard it.

# Prints "FIGURE QUIET RATIO" rows: sound_row LABEL UNIT FIGURE QUIET.
sound_row() {
    local ratio="-"
    if awk "BEGIN { exit !($4 > 0) }"; then
        ratio="$(calc "%.1f" "$3 / $4")"
    fi
    printf '  %-44s %8s %s  beside %8s %s  ratio %s\n' "$1" "$3" "$2" "$4" "$2" "$ratio"
}

# Nanoseconds on a CPU of all live threads of a process, from the scheduler's own count:
# the figures here are hundredths of a per cent, below the resolution of clock ticks.
schedstat_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d", sum }'
}

pulse_server_pid=""
pulse_dir=""
start_pulse_server() {
    pulse_dir="$(mktemp -d -p "$work")"
    mkdir -p "$pulse_dir/run"
    XDG_RUNTIME_DIR="$pulse_dir" PULSE_RUNTIME_PATH="$pulse_dir/run" HOME="$pulse_dir" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n -L "module-null-sink sink_name=out" \
        -L "module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
        --log-level=debug --log-target="file:$pulse_dir/server.log" >/dev/null 2>&1 &
    pulse_server_pid=$!
    sleep 1
}

# measure_game's CPU figure, taken from the scheduler's count; with a sound server running,
# the server's share of the same window goes to $work/server_cpu.txt, one line a figure.
# A window in which a thread ended (the audio device let go) is taken again: the count of
# an ended thread is gone with it.
cpu_percent() {
    local game0 server0 wall0 game1 server1 wall1 tasks0 tries
    for tries in 1 2 3; do
        tasks0="$(ls "/proc/$vorn_pid/task")"
        game0="$(schedstat_ns "$vorn_pid")"
        server0="$(schedstat_ns "${pulse_server_pid:-$vorn_pid}")"
        wall0="$(now)"
        sleep "$seconds"
        game1="$(schedstat_ns "$vorn_pid")"
        server1="$(schedstat_ns "${pulse_server_pid:-$vorn_pid}")"
        wall1="$(now)"
        [ "$(ls "/proc/$vorn_pid/task")" = "$tasks0" ] && break
    done
    if [ -n "$pulse_server_pid" ]; then
        calc "%.3f\n" "($server1 - $server0) / 1e7 / ($wall1 - $wall0)" >>"$work/server_cpu.txt"
    fi
    calc "%.3f" "($game1 - $game0) / 1e7 / ($wall1 - $wall0)"
}

latency_median() { awk -F'median ' "/$1/ { split(\$2, a, \" \"); print a[1]; exit }"; }

report_sound_figures() {
    local dummy_menu dummy_board quiet_menu quiet_board dummy_latency
    echo
    echo "the sound ($seconds s per CPU figure; quiet figure: --nosound, or the running device):"
    read -r dummy_menu dummy_board _ _ _ < <(measure_game "SDL_AUDIODRIVER=dummy" "")
    read -r quiet_menu quiet_board _ _ _ < <(measure_game "SDL_AUDIODRIVER=dummy" "--nosound")
    sound_row "CPU at the menu, dummy driver" "%" "$dummy_menu" "$quiet_menu"
    sound_row "CPU on the board, dummy driver" "%" "$dummy_board" "$quiet_board"
    dummy_latency="$(SDL_AUDIODRIVER=dummy "$build/bench/bench_sound_latency" 2>/dev/null)"
    sound_row "key-on to handed over, dummy (median)" "ms" \
        "$(latency_median '^key-on' <<<"$dummy_latency")" "$(latency_median '^key-on' <<<"$dummy_latency")"
    sound_row "  the same after 2.5 s of silence" "ms" \
        "$(latency_median '^  key-on' <<<"$dummy_latency")" "$(latency_median '^key-on' <<<"$dummy_latency")"
    if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
        echo "  PulseAudio: not measured (install pulseaudio pulseaudio-utils)"
        return
    fi
    start_pulse_server
    trap 'kill "$pulse_server_pid" 2>/dev/null; cleanup' EXIT
    export PULSE_SERVER="unix:$pulse_dir/native"
    local pulse_menu pulse_board server_menu server_board pulse_latency underruns
    : >"$work/server_cpu.txt"
    read -r pulse_menu pulse_board _ _ _ < <(measure_game "SDL_AUDIODRIVER=pulseaudio" "")
    { read -r server_menu; read -r server_board; } <"$work/server_cpu.txt"
    sound_row "CPU at the menu, PulseAudio: the game" "%" "$pulse_menu" "$quiet_menu"
    sound_row "  and the server" "%" "$server_menu" "$quiet_menu"
    sound_row "  both" "%" "$(calc "%.3f" "$pulse_menu + $server_menu")" "$quiet_menu"
    sound_row "CPU on the board, PulseAudio: the game" "%" "$pulse_board" "$quiet_board"
    sound_row "  and the server" "%" "$server_board" "$quiet_board"
    sound_row "  both" "%" "$(calc "%.3f" "$pulse_board + $server_board")" "$quiet_board"
    pulse_latency="$(SDL_AUDIODRIVER=pulseaudio "$build/bench/bench_sound_latency" 2>/dev/null)"
    sound_row "key-on to handed over, PulseAudio (median)" "ms" \
        "$(latency_median '^key-on' <<<"$pulse_latency")" "$(latency_median '^key-on' <<<"$dummy_latency")"
    sound_row "  the same after 2.5 s of silence" "ms" \
        "$(latency_median '^  key-on' <<<"$pulse_latency")" "$(latency_median '^key-on' <<<"$pulse_latency")"
    underruns="$(grep -c 'Implicit underrun' "$pulse_dir/server.log")"
    echo "  server underruns over these runs (a fresh stream has one at its start): $underruns"
    unset PULSE_SERVER
    kill "$pulse_server_pid"
    wait "$pulse_server_pid" 2>/dev/null
    pulse_server_pid=""
    "$root/bench/pulse_capture.sh" | sed 's/^/  /'
}
report_sound_figures
