#!/usr/bin/env bash
# Fails when a source includes a folder it may not see, or declares a type of one: each
# folder of src/ may include only itself and the folders listed before it, a platform
# backend only the platform, and the programs and tests around src/ only what they stand on.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: check_includes.sh [--quiet] ROOT
#   ROOT holds src/, and tools/, bench/, fuzz/, lib/ and tests/ where they are there. The build
#   runs it before compiling any library (--quiet: nothing printed when all is well), and
#   CTest runs it as a test.
set -uo pipefail

# The folders of src/, lowest first.
layers=(platform board opponent scores menu sound pictures game app analyze)
# The backends: each includes only platform/; in src/ only app/ includes one.
backends=(platform/headless platform/sdl platform/web)
# The lowest folder that may include the whole platform (platform/Platform.h): the folders
# between take its small headers (FatalError.h, PortDevice.h, AudioSource.h, Screen.h...).
whole_platform_from=pictures
# The files outside src/, by the start of their path: the folder of src/ each stands on (it
# may include that folder and those below it) and the backends it builds. A test folder
# named after a folder of src/ stands on that folder and the headless backend.
outside=(
    "tools/make_font.cpp platform"
    "tools/make_pictures.cpp pictures"
    "tools/artwork/ pictures"
    "tools/make_icon.cpp pictures platform/headless"
    "bench/opponent.cpp opponent"
    "bench/quiet_window.cpp platform/sdl"
    "bench/soak game platform/headless"
    "bench/sound_figures.cpp game platform/headless"
    "bench/sound_latency.cpp sound platform/sdl"
    "bench/sound_render.cpp sound"
    "bench/web/ analyze"
    "fuzz/HighScoreLoaderFuzz.cpp scores"
    "fuzz/PositionParserFuzz.cpp analyze"
    "fuzz/ScriptParserFuzz.cpp platform platform/headless"
    "fuzz/StripLoaderFuzz.cpp pictures"
    "lib/measure/ game platform/headless"
    "tests/support/ game platform/headless"
    "tests/scenarios/ game platform/headless"
    "tests/robustness/ game platform/headless"
    "tests/system/ scores"
    "tests/tools/ pictures platform/headless"
)

quiet=0
if [ "${1:-}" = --quiet ]; then
    quiet=1
    shift
fi
root="${1:?usage: check_includes.sh [--quiet] ROOT}"
cd "$root" || exit 2

declare -A rank
for i in "${!layers[@]}"; do
    rank[${layers[$i]}]=$i
done
for backend in "${backends[@]}"; do
    rank[$backend]=0
done

# The folder of src/ an include path (or a path under src/) names, in $folder: a backend's
# own folder, or the first folder of the path; empty when it names none.
folder_of() {
    local backend
    for backend in "${backends[@]}"; do
        if [[ "$1" == "$backend"/* ]]; then
            folder="$backend"
            return
        fi
    done
    folder="${1%%/*}"
    [ -n "${rank[$folder]+set}" ] || folder=""
}

is_backend() {
    [[ " ${backends[*]} " == *" $1 "* ]]
}

# Where a file stands, in $stand (a folder of src/), $builds (the backends it may include)
# and $who (how the messages name it); false when the file stands nowhere.
stand_of() {
    local file="$1" entry
    builds=""
    if [[ "$file" == src/* ]]; then
        folder_of "${file#src/}"
        stand="$folder"
        who="$folder"
        if [ -z "$folder" ]; then
            stand="${file#src/}"
            stand="${stand%%/*}"
            return 1
        fi
        return 0
    fi
    for entry in "${outside[@]}"; do
        read -r prefix stand builds <<<"$entry"
        if [[ "$file" == "$prefix"* ]]; then
            who="$prefix (on $stand)"
            return 0
        fi
    done
    local test_folder="${file#tests/}"
    test_folder="${test_folder%%/*}"
    if [[ "$file" == tests/*/* ]] && [ -n "${rank[$test_folder]+set}" ]; then
        stand="$test_folder"
        builds=platform/headless
        who="tests/$test_folder"
        return 0
    fi
    stand="${file%%/*}"
    return 1
}

# May the file that stand_of described see folder $1?
allowed() {
    local to="$1"
    if [ "$to" = "$stand" ]; then
        return 0
    fi
    if is_backend "$to"; then
        [[ " $builds " == *" $to "* ]] || { [ "$stand" = app ] && [ -z "$builds" ]; }
        return
    fi
    if is_backend "$stand"; then
        [ "$to" = platform ]
        return
    fi
    [ "${rank[$to]}" -le "${rank[$stand]}" ]
}

# Is $1 a folder of tests/, tools/ or lib/, whose headers the files outside src/ may include?
is_kit() {
    [ -d "tests/$1" ] || [ -d "tools/$1" ] || [ -d "lib/$1" ]
}

faults=0
fault() {
    echo "$*"
    faults=$((faults + 1))
}

# The folders of src/ that define each type (class or struct), for the forward declarations.
declare -A defined_in
while IFS=: read -r file type; do
    folder_of "${file#src/}"
    defined_in[$type]+=" $folder"
done < <(grep -rHoE --include=*.h --include=*.cpp \
    '^[[:space:]]*(class|struct)[[:space:]]+[A-Z][A-Za-z0-9_]*[[:space:]]*(final[[:space:]]*)?(:[^:]|\{|$)' src |
    sed -E 's/:[[:space:]]*(class|struct)[[:space:]]+([A-Za-z0-9_]+).*/:\2/')

checked_folders=(src)
for folder in tools bench fuzz lib tests; do
    [ -d "$folder" ] && checked_folders+=("$folder")
done

while IFS= read -r file; do
    if ! stand_of "$file"; then
        if [[ "$file" == src/* ]]; then
            fault "$file: the folder $stand is not in the layer list of $0"
        else
            fault "$file: stands on no folder of src/: give it a line in the outside list of $0"
        fi
        continue
    fi
    top="${file%%/*}"
    # Every #include with a folder in its path: the kind of quotes, then the path.
    while IFS= read -r line; do
        quote="${line:0:1}"
        included="${line:1}"
        if [ "$quote" = '<' ]; then
            shown="<$included>"
        else
            shown="\"$included\""
        fi
        folder_of "$included"
        if [[ "/$included/" == */../* ]]; then
            fault "$file: includes $shown: an include names its path from src/, without .."
            continue
        fi
        if [ -z "$folder" ]; then
            # A system or library header, or (quoted, outside src/) the test kit or a library
            # of tools/ or lib/.
            if [ "$quote" = '"' ] && ! { [ "$top" != src ] && is_kit "${included%%/*}"; }; then
                fault "$file: includes $shown: an include names its path from src/ (${included%%/*} is no folder of src/)"
            fi
            continue
        fi
        if ! allowed "$folder"; then
            fault "$file: includes $shown: $who may not include $folder"
        elif [ "$included" = platform/Platform.h ] && ! is_backend "$stand" &&
            [ "${rank[$stand]}" -gt 0 ] && [ "${rank[$stand]}" -lt "${rank[$whole_platform_from]}" ]; then
            fault "$file: includes $shown: below $whole_platform_from/ take the small headers of" \
                "platform/ (FatalError.h, PortDevice.h, AudioSource.h), not the whole platform"
        fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+\/[^">]+)[">].*/\1\2/p' "$file")
    # Every forward declaration of a type that a folder of src/ defines.
    while IFS=' ' read -r kind type; do
        [ -n "${defined_in[$type]+set}" ] || continue
        read -r -a definers <<<"${defined_in[$type]}"
        seen=0
        for folder in "${definers[@]}"; do
            if allowed "$folder"; then
                seen=1
            fi
        done
        if [ "$seen" -eq 0 ]; then
            fault "$file: declares $kind $type, a type of ${definers[0]}/: $who may not include ${definers[0]}"
        fi
    done < <(sed -nE 's/^[[:space:]]*(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*;.*/\1 \2/p' "$file")
done < <(find "${checked_folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) against the layer order: ${layers[*]} (tests/layers/check_includes.sh)"
    exit 1
fi
[ "$quiet" -eq 1 ] || echo "every include follows the layer order: ${layers[*]}"
