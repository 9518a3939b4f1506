#!/usr/bin/env bash
# The include checker itself: a tree with one include of each forbidden kind must fail and
# name every one of them; the same tree without them must pass.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
checker="$(dirname "${BASH_SOURCE[0]}")/check_includes.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/{platform/sdl,board,game,app}
echo '#include "platform/Screen.h"' >"$tree/board/Board.h"
echo '#include "board/Board.h"' >"$tree/game/Game.h"
echo '#include "platform/sdl/SdlPlatform.h"' >"$tree/app/main.cpp"
echo '#include "platform/Platform.h"' >"$tree/platform/sdl/SdlPlatform.h"
"$checker" "$tree" >/dev/null || { echo "a tree in layer order was refused"; exit 1; }

echo '#include "game/Game.h"' >>"$tree/board/Board.h"
echo '#include "platform/sdl/SdlPlatform.h"' >>"$tree/game/Game.h"
echo '#include "board/Board.h"' >>"$tree/platform/sdl/SdlPlatform.h"
mkdir -p "$tree/extras" && echo '#include "board/Board.h"' >"$tree/extras/Extra.h"
if output="$("$checker" "$tree")"; then
    echo "upward includes passed the checker"
    exit 1
fi
status=0
for expected in 'board may not include game' 'game may not include platform/sdl' \
    'platform/sdl may not include board' 'the folder extras is not in the layer list'; do
    if [[ "$output" != *"$expected"* ]]; then
        echo "missing from the report: $expected"
        status=1
    fi
done
exit "$status"
