#!/usr/bin/env bash
# The portable programs need nothing of the machine but glibc, and the README names the
# oldest glibc they run on: the newest symbol version they ask for.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: libraries_test.sh README PROGRAM...
set -uo pipefail

readme="$1"
shift
allowed='^(libc\.so\.6|libm\.so\.6|ld-linux-x86-64\.so\.2)$'
failed=0
for program in "$@"; do
    needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
    [ -n "$needed" ] || { echo "FAILED: readelf found no libraries in $program" >&2; exit 1; }
    others="$(grep -Ev "$allowed" <<<"$needed")"
    if [ -n "$others" ]; then
        echo "FAILED: $(basename "$program") links more than glibc:" $others >&2
        failed=1
    fi
done
glibc="$(objdump -T "$@" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)"
[ -n "$glibc" ] || { echo "FAILED: no glibc symbol versions in $*" >&2; exit 1; }
echo "the programs need glibc $glibc and no other library"
if ! grep -q "glibc $glibc or newer" "$readme"; then
    echo "FAILED: $readme does not say \"glibc $glibc or newer\"" >&2
    failed=1
fi
exit "$failed"
