#!/usr/bin/env bash
# The portable programs link nothing of the machine but glibc, the README names the oldest
# glibc they run on (the newest symbol version they ask for), and the game knows the display
# and audio libraries that SDL opens at run time: a back end whose headers were missing at
# build time would be left out of SDL without a word.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: libraries_test.sh README VORN OTHER_PROGRAM...
set -uo pipefail

readme="$1"
vorn="$2"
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
opened="$(strings -a "$vorn" | grep -E '^lib[[:alnum:]_.+-]*\.so(\.[0-9]+)*$' | sort -u)"
for library in libX11.so.6 libwayland-client.so.0 libpulse-simple.so.0 libpipewire-0.3.so.0 \
    libasound.so.2; do
    if ! grep -qx "$library" <<<"$opened"; then
        echo "FAILED: $(basename "$vorn") does not open $library: SDL was built without its back end" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "the game opens X11, Wayland, PulseAudio, PipeWire and ALSA at run time"
exit "$failed"
