#!/usr/bin/env bash
# What a player's Windows needs of the two programs: 64-bit, vorn.exe a GUI program (no
# console window on a double click) with the game's icon and version, vorn-analyze.exe a
# console program, and neither needing a DLL that Windows itself does not have.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: programs_test.sh OBJDUMP VORN_EXE ANALYZE_EXE
set -uo pipefail

objdump="$1"
vorn="$2"
analyze="$3"
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# The DLLs of Windows itself (and of its C runtime, part of every Windows since XP).
system_dlls='^(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|version|advapi32|setupapi|shell32|msvcrt|ws2_32|dinput8|dxgi|uuid|cfgmgr32)\.dll$'

check_program() {
    local exe="$1" subsystem="$2" headers dll
    headers="$("$objdump" -p "$exe")" || {
        fail "$exe: not a program objdump can read"
        return
    }
    grep -q '^Magic[[:space:]]*020b' <<<"$headers" || fail "$exe: not a 64-bit (PE32+) program"
    grep -q "^Subsystem.*($subsystem)" <<<"$headers" || fail "$exe: not a $subsystem program"
    # A link time stamp of 0: the same bytes from every build.
    grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' <<<"$headers" ||
        fail "$exe: the header carries a link time: $(grep '^Time/Date' <<<"$headers")"
    while read -r dll; do
        grep -qiE "$system_dlls" <<<"$dll" || fail "$exe needs $dll, which Windows does not have"
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    echo "$(basename "$exe"): $subsystem, imports $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ')"
}

check_program "$vorn" "Windows GUI"
check_program "$analyze" "Windows CUI"

# Resource types 3 (icon), 14 (icon group) and 16 (version) in vorn.exe.
resources="$("$objdump" -p "$vorn" | sed -n '/Resource Directory/,$p')"
for type in 3 14 16; do
    grep -q "Type: $type\b" <<<"$resources" || fail "vorn.exe has no resource of type $type"
done
exit "$failed"
