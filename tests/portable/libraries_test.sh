#!/usr/bin/env bash
# The portable programs link nothing of the machine but glibc, the README names the oldest
# glibc they run on (the newest symbol version they ask for), and the SDL compiled in opens
# the display and audio libraries at run time: a back end whose headers were missing at
# build time would be left out of SDL without a word.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: libraries_test.sh README SDL_CONFIG_H PROGRAM...
# SDL_CONFIG_H is the configuration header that SDL's build generated for the programs.
set -uo pipefail

readme="$1"
sdl_config="$2"
shift 2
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
# Each back end as SDL's configuration names the library it opens for it.
for back_end in VIDEO_DRIVER_X11 VIDEO_DRIVER_WAYLAND AUDIO_DRIVER_PULSEAUDIO \
    AUDIO_DRIVER_PIPEWIRE AUDIO_DRIVER_ALSA; do
    if ! grep -Eq "^#define SDL_${back_end}_DYNAMIC \"lib.*\.so\.[0-9]+\"" "$sdl_config"; then
        echo "FAILED: SDL was built without the ${back_end#*DRIVER_} back end opened at run time" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "SDL opens X11, Wayland, PulseAudio, PipeWire and ALSA at run time"
exit "$failed"
