# Shared by the window tests (sourced first): a virtual X server, a scratch
# folder and the vorn process under test, stopped and removed with the folder at the end.
# SPDX-License-Identifier: GPL-2.0-or-later

# Start the test again on a virtual X server of its own. Each run looks for a free display
# from a number of its own, so that tests started at the same moment do not race for one.
if [ -z "${VORN_TEST_INSIDE_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || {
        echo "skipped: xvfb-run is not installed (see .ci/packages.txt)"
        exit 77
    }
    export VORN_TEST_INSIDE_XVFB=1
    exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
vorn_pid=""
cleanup() {
    if [ -n "$vorn_pid" ] && kill -0 "$vorn_pid" 2>/dev/null; then
        kill "$vorn_pid"
        wait "$vorn_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Skips the test (status 77) unless every program named is installed.
require_programs() {
    local missing=()
    for program in "$@"; do
        command -v "$program" >/dev/null || missing+=("$program")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "skipped: ${missing[*]} not installed (see .ci/packages.txt)"
    exit 77
}

# Waits up to `tenths` tenths of a second for vorn to end; then `status` holds its status.
wait_for_exit() {
    local tenths="$1"
    for _ in $(seq "$tenths"); do
        kill -0 "$vorn_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$vorn_pid" 2>/dev/null && return 1
    wait "$vorn_pid"
    status=$?
    vorn_pid=""
}

# Fails the test, showing the trace without its FM lines.
fail() {
    echo "FAILED: $*"
    [ -f "$work/trace.txt" ] && grep -v ' fm ' "$work/trace.txt" | sed 's/^/  trace: /'
    exit 1
}

# How many lines of the trace match `pattern`.
count() {
    local n
    n="$(grep -c -- "$1" "$work/trace.txt" 2>/dev/null)"
    echo "${n:-0}"
}
