# Shared by the platform's window tests (sourced): a scratch folder and the vorn process
# under test, which is stopped and removed with the folder when the test ends.
# SPDX-License-Identifier: GPL-2.0-or-later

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
