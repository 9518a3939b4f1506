#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it: each folder may include only
# itself and the folders listed before it, and a platform backend only the platform.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: check_includes.sh SRC_DIR
set -uo pipefail

layers=(platform board opponent scores menu sound pictures game app analyze)
backends=(platform/headless platform/sdl platform/web)

src="${1:?usage: check_includes.sh SRC_DIR}"
cd "$src" || exit 2

rank_of() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

# The folder a path names: a backend's own folder, or the first folder of the path.
folder_of() {
    local backend
    for backend in "${backends[@]}"; do
        if [[ "$1" == "$backend"/* ]]; then
            echo "$backend"
            return
        fi
    done
    echo "${1%%/*}"
}

is_backend() {
    [[ " ${backends[*]} " == *" $1 "* ]]
}

# May a file of folder $1 include a header of folder $2?
allowed() {
    local from="$1" to="$2"
    if [ "$from" = "$to" ]; then
        return 0
    fi
    if is_backend "$from"; then
        [ "$to" = platform ]
        return
    fi
    if is_backend "$to"; then
        # Only the program picks a backend.
        [ "$from" = app ]
        return
    fi
    local from_rank to_rank
    from_rank="$(rank_of "$from")"
    to_rank="$(rank_of "$to")"
    [ "$from_rank" -ge 0 ] && [ "$to_rank" -ge 0 ] && [ "$to_rank" -le "$from_rank" ]
}

faults=0
while IFS= read -r file; do
    from="$(folder_of "${file#./}")"
    if ! is_backend "$from" && [ "$(rank_of "$from")" -lt 0 ]; then
        echo "$file: the folder $from is not in the layer list of $0"
        faults=$((faults + 1))
        continue
    fi
    while IFS= read -r included; do
        to="$(folder_of "$included")"
        if ! allowed "$from" "$to"; then
            echo "$file: includes \"$included\": $from may not include $to"
            faults=$((faults + 1))
        fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+\/[^"]+)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) against the layer order: ${layers[*]}"
    exit 1
fi
echo "every include follows the layer order: ${layers[*]}"
