#!/usr/bin/env bash
# The design guide's worked example is real code: its C++ block must stand, line for line,
# in the test file the guide names, so that it compiles and runs as the guide shows it.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: guide_example_test.sh DESIGN.md TEST_FILE
set -uo pipefail

guide="$1"
test_file="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The first ```cpp block after "Then make it a test".
awk '/Then make it a test/ { seen = 1 }
     seen && /^```cpp$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$guide" >"$work/quoted.txt"
lines="$(wc -l <"$work/quoted.txt")"
[ "$lines" -gt 0 ] || {
    echo "FAILED: no C++ example after 'Then make it a test' in $guide"
    exit 1
}
first="$(head -1 "$work/quoted.txt")"
while IFS=: read -r number _; do
    tail -n "+$number" "$test_file" | head -n "$lines" >"$work/candidate.txt"
    if cmp -s "$work/quoted.txt" "$work/candidate.txt"; then
        echo "passed: the guide's $lines lines stand in $(basename "$test_file") from line $number"
        exit 0
    fi
done < <(grep -n -F -x -- "$first" "$test_file")
echo "FAILED: the guide's example is not in $test_file as quoted:"
diff "$work/quoted.txt" "$work/candidate.txt" 2>/dev/null | head -20
exit 1
