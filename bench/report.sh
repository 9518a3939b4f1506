#!/usr/bin/env bash
# Prints vorn's performance figures on this machine, in one run, each beside its quiet
# figure measured in the same run: CPU use and wakes while the desktop game waits (the
# title tune, the menu, the board; under Xvfb) beside an SDL window that only waits, the
# time from start to the first picture and the peak memory beside the same window's, the
# soak's CPU per match beside busy polling, Vedez's move times beside the direct look-ahead,
# and the audio latency.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: bench/report.sh [SECONDS_PER_CPU_FIGURE]   (default 10)
# Builds what it needs in build/release (or $VORN_BUILD_DIR). Needs xvfb-run and xdotool.
# With sound on the game plays into SDL's disk driver (to /dev/null), which takes the
# samples at the pace a sound card would, so the figures include rendering the FM chip.
# CPU is every thread's time on a CPU (/proc/PID/task/*/schedstat); wakes are every
# thread's context switches, voluntary and not (/proc/PID/task/*/status).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_BUILD_DIR:-$root/build/release}"
seconds="${1:-10}"
game_wait_seconds=0.3 # the pause the game makes itself before drawing a picture
tune_seconds=6        # a window inside the title tune's 11.7 s
source "$root/bench/report_rows.sh"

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
    cmake --build "$build" -j 3 --target vorn bench_opponent bench_sound_latency bench_soak \
        bench_quiet_window >/dev/null || die "the build failed"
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
    [ -n "${pulse_server_pid:-}" ] && kill "$pulse_server_pid" 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
calc() { report_calc "$@"; }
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

# Nanoseconds on a CPU and context switches of every thread of the process so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { print ns + 0 }'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }

# The sound server started for the sound's figures, if any (see start_pulse_server).
pulse_server_pid=""

# "CPU WAKES" of process `pid` over the next `window` seconds: percent of one core, and
# context switches a second. A window in which a thread ended (the audio device let go) is
# taken again, since an ended thread's count is gone with it. With a sound server running,
# the server's CPU in the same window goes to $work/server_cpu.txt, one line a window.
usage_over() {
    local pid="$1" window="$2" cpu0 wakes0 wall0 cpu1 wakes1 wall1 tasks0 server0 server1
    local server_pid="${pulse_server_pid:-$1}"
    for _ in 1 2 3; do
        tasks0="$(ls "/proc/$pid/task")"
        cpu0="$(cpu_ns "$pid")" wakes0="$(switches "$pid")" server0="$(cpu_ns "$server_pid")"
        wall0="$(now)"
        sleep "$window"
        cpu1="$(cpu_ns "$pid")" wakes1="$(switches "$pid")" server1="$(cpu_ns "$server_pid")"
        wall1="$(now)"
        [ "$(ls "/proc/$pid/task")" = "$tasks0" ] && break
    done
    if [ -n "$pulse_server_pid" ]; then
        calc "%.4f\n" "100 * ($server1 - $server0) / 1e9 / ($wall1 - $wall0)" >>"$work/server_cpu.txt"
    fi
    calc "%.4f %.1f" "100 * ($cpu1 - $cpu0) / 1e9 / ($wall1 - $wall0), ($wakes1 - $wakes0) / ($wall1 - $wall0)"
}

peak_memory_mb() {
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

thread_count() { find "/proc/$1/task" -mindepth 1 -maxdepth 1 | wc -l; }

# The quiet window: an SDL program that draws once and then only waits. Prints: seconds to
# its first frame, CPU %, wakes a second, peak MB, threads.
measure_quiet_window() {
    local started ready cpu wakes pid
    run_dir="$(mktemp -d -p "$work")"
    started="$(now)"
    "$build/bench/bench_quiet_window" >"$run_dir/out.txt" 2>&1 &
    pid=$!
    vorn_pid=$pid
    until grep -q ready "$run_dir/out.txt" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || die "bench_quiet_window ended: $(cat "$run_dir/out.txt")"
        sleep 0.005
    done
    ready="$(calc "%.2f" "$(now) - $started")"
    sleep 1
    read -r cpu wakes < <(usage_over "$pid" "$seconds")
    echo "$ready $cpu $wakes $(peak_memory_mb "$pid") $(thread_count "$pid")"
    kill "$pid"
    wait "$pid" 2>/dev/null
    vorn_pid=""
}

# A first run of the desktop game, from start to a click on the board, under `env`
# settings with extra options for vorn. Prints: seconds to the first picture, then CPU %
# and wakes a second inside the title tune, at the menu and on the board, then peak MB and
# threads.
measure_game() {
    local settings=("$1") options
    read -r -a options <<<"$2"
    run_dir="$(mktemp -d -p "$work")"
    cd "$run_dir" || die "cannot enter $run_dir"
    local started first_picture tune menu board peak threads window_id loads
    started="$(now)"
    # shellcheck disable=SC2086 # the settings are NAME=VALUE words
    env ${settings[0]} "$vorn" --scale 1 --data-dir "$build/data" --trace "$run_dir/trace.txt" \
        "${options[@]}" >"$run_dir/vorn.log" 2>&1 &
    vorn_pid=$!
    wait_for_trace 1 'phase Menu'
    first_picture="$(calc "%.2f" "$(now) - $started - $game_wait_seconds")"
    window_id="$(xdotool search --sync --name '^vorn$' | head -n 1)"
    tune="$(usage_over "$vorn_pid" "$tune_seconds")"

    xdotool key Escape # ends the title tune
    wait_for_trace 1 'menu ready'
    # The title tune's last note still fades for some 7 s; the chip idles only after it.
    sleep 8
    menu="$(usage_over "$vorn_pid" "$seconds")"

    for letter in a b c; do
        loads="$(trace_count '^[0-9.]* load$')"
        xdotool type "$letter"
        wait_for_trace $((loads + 1)) '^[0-9.]* load$'
        sleep 0.2
    done
    xdotool key Return
    wait_for_trace 1 'phase HumanInput'
    sleep 1
    board="$(usage_over "$vorn_pid" "$seconds")"

    xdotool mousemove --window "$window_id" 311 230 click 1
    wait_for_trace 2 'phase HumanInput'
    sleep 0.5
    peak="$(peak_memory_mb "$vorn_pid")"
    threads="$(thread_count "$vorn_pid")"
    xdotool key F4
    wait "$vorn_pid"
    vorn_pid=""
    echo "$first_picture $tune $menu $board $peak $threads"
}

# "MS_PER_MATCH" of a soak of `matches` matches with the extra options given.
soak_cpu_per_match() {
    "$build/bench/bench_soak" --matches "$1" "${@:2}" 2>/dev/null |
        awk '/^CPU time:/ { gsub(/\(/, "", $5); print $5 }'
}

# Median microseconds of each of bench_opponent's cases, "NAME MICROSECONDS STONES" a line.
opponent_medians() {
    "$build/bench/bench_opponent" --benchmark_min_time=0.05 2>/dev/null | awk '
        /_median/ {
            split($1, part, "/")
            us = $3 == "ms" ? $2 * 1000 : $2
            stones = ""
            for (i = 1; i <= NF; ++i) if ($i ~ /^stones=/) { stones = substr($i, 8) }
            print part[1] "/" part[2] "/" part[3], us, stones
        }'
}

work="$(mktemp -d)"
echo "measuring ($seconds s per CPU figure, $tune_seconds s inside the title tune) ..."
read -r quiet_start quiet_cpu quiet_wakes quiet_peak quiet_threads < <(measure_quiet_window)
read -r first_picture tune_cpu tune_wakes menu_cpu menu_wakes board_cpu board_wakes peak threads \
    < <(measure_game "" "")
read -r _ silent_tune_cpu silent_tune_wakes silent_menu_cpu silent_menu_wakes silent_board_cpu \
    silent_board_wakes _ _ < <(measure_game "" "--nosound")
read -r _ _ _ _ _ _ _ gl_peak gl_threads < <(measure_game "SDL_RENDER_DRIVER=opengl" "")
soak_idle="$(soak_cpu_per_match 1500)"
soak_busy="$(soak_cpu_per_match 90 --busy-polling)"
medians="$(opponent_medians)"

median_of() { awk -v name="$1" '$1 == name { print $2 }' <<<"$medians"; }
stones_of() { awk -v name="$1" '$1 == name { print $3 }' <<<"$medians"; }
ms() { [ -n "$1" ] && calc "%.3f" "$1 / 1000"; }

echo
echo "vorn performance on $(uname -n), $(nproc) cores, $(date -u +%Y-%m-%d)"
report_header "The desktop game (CPU in % of one core, wakes a second)"
report_row "title tune playing, --nosound: CPU" "$silent_tune_cpu" "$quiet_cpu" "%"
report_row "title tune playing, --nosound: wakes" "$silent_tune_wakes" "$quiet_wakes" "/s" "one a note"
report_row "menu, --nosound: CPU" "$silent_menu_cpu" "$quiet_cpu" "%" "about 0.01 %"
report_row "menu, --nosound: wakes" "$silent_menu_wakes" "$quiet_wakes" "/s" "about 1 a second"
report_row "board waiting for a click, --nosound: CPU" "$silent_board_cpu" "$quiet_cpu" "%" "about 0.01 %"
report_row "board waiting for a click, --nosound: wakes" "$silent_board_wakes" "$quiet_wakes" "/s" "about 1 a second"
report_row "title tune playing, sound on: CPU (quiet: --nosound)" "$tune_cpu" "$silent_tune_cpu" "%"
report_row "title tune playing, sound on: wakes (quiet: --nosound)" "$tune_wakes" "$silent_tune_wakes" "/s"
report_row "menu, sound on: CPU (quiet: --nosound)" "$menu_cpu" "$silent_menu_cpu" "%" "below 2 %"
report_row "menu, sound on: wakes (quiet: --nosound)" "$menu_wakes" "$silent_menu_wakes" "/s"
report_row "board, sound on: CPU (quiet: --nosound)" "$board_cpu" "$silent_board_cpu" "%" "below 2 %"
report_row "board, sound on: wakes (quiet: --nosound)" "$board_wakes" "$silent_board_wakes" "/s"
report_row "start to first picture (without the 0.3 s wait)" "$first_picture" "$quiet_start" "s"
report_row "peak memory (VmHWM), $threads threads" "$peak" "$quiet_peak" "MB" "below 40 MB"
report_row "  the same with SDL_RENDER_DRIVER=opengl, $gl_threads threads" "$gl_peak" "$quiet_peak" "MB"
report_quiet_means "desktop" "bench_quiet_window, an SDL window drawn once that only waits, measured the same way ($quiet_threads threads); the rows with sound on beside the same moment with --nosound"

report_header "Headless"
report_row "soak CPU per match, idling" "$soak_idle" "$soak_busy" "ms" "at most 3.75 ms"
report_quiet_means "soak" "the same soak with busy polling (bench_soak --busy-polling: no poll idles)"

report_header "Vedez's move (median), beside the direct look-ahead"
for position in opening middleGame lateGame nearFullGame; do
    stones="$(stones_of "ComputerMove/$position/level2")"
    report_row "$position ($stones stones), level 2" "$(ms "$(median_of "ComputerMove/$position/level2")")" "" "ms"
    for level in 3 4; do
        goal=""
        [ "$position/$level" = lateGame/4 ] && goal="below 0.5 ms"
        report_row "$position ($stones stones), level $level" \
            "$(ms "$(median_of "ComputerMove/$position/level$level")")" \
            "$(ms "$(median_of "ComputerMoveDirectLookAhead/$position/level$level")")" "ms" "$goal"
    done
done
report_quiet_means "Vedez" "the direct look-ahead (every trial stone rescans the window) on the same position; level 2 has no look-ahead"


# --- The sound: the game with sound on SDL's dummy driver (whose device the game lets go
# while the sound rests) and, where pulseaudio is installed, on a private PulseAudio server
# with a null sink, its CPU counted with the game's; the audio latency on both; the first
# sound after a silent spell beside the running device's; the title tune as the server's
# monitor heard it.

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

stop_pulse_server() {
    unset PULSE_SERVER
    kill "$pulse_server_pid"
    wait "$pulse_server_pid" 2>/dev/null
    pulse_server_pid=""
}

latency_median() { awk -F'median ' "/$1/ { split(\$2, a, \" \"); print a[1]; exit }"; }

report_sound_figures() {
    local dummy_menu dummy_board dummy_latency disk_latency
    report_header "The sound (CPU in % of one core; latency from key-on to the samples handed over)"
    read -r _ _ _ dummy_menu _ dummy_board _ _ _ < <(measure_game "SDL_AUDIODRIVER=dummy" "")
    report_row "menu, dummy driver: CPU" "$dummy_menu" "$silent_menu_cpu" "%" "within 3 times"
    report_row "board, dummy driver: CPU" "$dummy_board" "$silent_board_cpu" "%" "within 3 times"
    disk_latency="$("$build/bench/bench_sound_latency" 2>/dev/null)"
    report_row "key-on, disk driver (median)" "$(latency_median '^key-on' <<<"$disk_latency")" "" "ms" \
        "within 15 ms to sound"
    dummy_latency="$(SDL_AUDIODRIVER=dummy "$build/bench/bench_sound_latency" 2>/dev/null)"
    report_row "key-on, dummy driver (median)" "$(latency_median '^key-on' <<<"$dummy_latency")" "" "ms" \
        "within 15 ms to sound"
    report_row "  after 2.5 s of silence (quiet: the running device)" \
        "$(latency_median '^  key-on' <<<"$dummy_latency")" "$(latency_median '^key-on' <<<"$dummy_latency")" "ms"
    report_quiet_means "sound" "the same moment with --nosound for CPU; the running device for the first sound after a silence"
    if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
        echo "  PulseAudio: not measured (install pulseaudio pulseaudio-utils)"
        return
    fi
    start_pulse_server
    export PULSE_SERVER="unix:$pulse_dir/native"
    local pulse_menu pulse_board server_menu server_board pulse_latency
    : >"$work/server_cpu.txt"
    read -r _ _ _ pulse_menu _ pulse_board _ _ _ < <(measure_game "SDL_AUDIODRIVER=pulseaudio" "")
    { read -r _; read -r server_menu; read -r server_board; } <"$work/server_cpu.txt"
    report_row "menu, PulseAudio: the game's CPU" "$pulse_menu" "$silent_menu_cpu" "%"
    report_row "  the server's" "$server_menu" "$silent_menu_cpu" "%"
    report_row "  both" "$(calc "%.4f" "$pulse_menu + $server_menu")" "$silent_menu_cpu" "%" "within 3 times"
    report_row "board, PulseAudio: the game's CPU" "$pulse_board" "$silent_board_cpu" "%"
    report_row "  the server's" "$server_board" "$silent_board_cpu" "%"
    report_row "  both" "$(calc "%.4f" "$pulse_board + $server_board")" "$silent_board_cpu" "%" "within 3 times"
    pulse_latency="$(SDL_AUDIODRIVER=pulseaudio "$build/bench/bench_sound_latency" 2>/dev/null)"
    report_row "key-on, PulseAudio (median)" "$(latency_median '^key-on' <<<"$pulse_latency")" "" "ms" \
        "within 15 ms to sound"
    report_row "  after 2.5 s of silence (quiet: the running device)" \
        "$(latency_median '^  key-on' <<<"$pulse_latency")" "$(latency_median '^key-on' <<<"$pulse_latency")" "ms"
    echo "  server underruns over these runs (a fresh stream has one at its start):" \
        "$(grep -c 'Implicit underrun' "$pulse_dir/server.log")"
    stop_pulse_server
    "$root/bench/pulse_capture.sh" | sed 's/^/  /'
}
report_sound_figures

echo
report_footer
