#!/usr/bin/env bash
# Runs one command line with a native program and with its Windows build, and fails unless
# both give the same exit status, output and messages (CR LF line ends read as LF).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: same_output.sh WORK_DIR NATIVE_PROGRAM WINDOWS_COMMAND... -- ARGUMENTS...
# Both runs start in WORK_DIR; their output is kept there (native.out, windows.out, ...).
set -uo pipefail

work="$1"
native="$2"
shift 2
windows=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    windows+=("$1")
    shift
done
[ $# -gt 0 ] || {
    echo "usage: same_output.sh WORK_DIR NATIVE_PROGRAM WINDOWS_COMMAND... -- ARGUMENTS..." >&2
    exit 2
}
shift

mkdir -p "$work" && cd "$work" || exit 1
"$native" "$@" >native.out 2>native.err
native_status=$?
"${windows[@]}" "$@" >windows.raw.out 2>windows.raw.err
windows_status=$?
tr -d '\r' <windows.raw.out >windows.out
tr -d '\r' <windows.raw.err >windows.err

failed=0
if [ "$native_status" != "$windows_status" ]; then
    echo "exit status: native $native_status, Windows $windows_status"
    failed=1
fi
for stream in out err; do
    if ! cmp -s "native.$stream" "windows.$stream"; then
        echo "std$stream differs (native, then Windows):"
        diff "native.$stream" "windows.$stream" | head -n 20
        failed=1
    fi
done
[ -s native.out ] || [ -s native.err ] || {
    echo "the native run printed nothing to compare"
    failed=1
}
[ "$failed" = 0 ] && echo "the same natively and under Wine: status $native_status, $(wc -l <native.out) lines of output"
exit "$failed"
