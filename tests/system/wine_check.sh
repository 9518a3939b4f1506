#!/usr/bin/env bash
# Runs the Windows side's check under Wine, in a Wine prefix of the build's own (never the
# user's ~/.wine). Skips (77) where mingw-w64 or Wine is not installed.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: wine_check.sh CHECK_EXE WINE64 WINEPREFIX
set -uo pipefail
check="$1" wine="$2" prefix="$3"
if [ ! -f "$check" ]; then
    echo "skipped: no mingw-w64 (x86_64-w64-mingw32-g++-posix) to build $check"
    exit 77
fi
if [ -z "$wine" ] || [ ! -x "$wine" ]; then
    echo "skipped: no wine64 to run $check"
    exit 77
fi
# No debug chatter, and no offer to install Wine's .NET or HTML engines into a new prefix.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" "$check"
