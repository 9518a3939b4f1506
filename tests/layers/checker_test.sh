#!/usr/bin/env bash
# The include checker itself: a tree with one include of each forbidden kind must fail and
# name every one of them; the same tree without them must pass.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
checker="$(dirname "${BASH_SOURCE[0]}")/check_includes.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# A tree in layer order: each kind of file the checker reads, with includes it allows.
mkdir -p "$tree"/src/{platform/sdl,board,scores,game,app} "$tree"/{tools,bench,fuzz}
mkdir -p "$tree"/tests/{opponent,support}
echo '#include "platform/Screen.h"' >"$tree/src/board/Board.h"
echo 'struct Game {};' >"$tree/src/game/Game.h"
echo '#include <board/Board.h>' >>"$tree/src/game/Game.h"
echo '#include "platform/FatalError.h"' >"$tree/src/scores/HighScoreFile.cpp"
echo '#include "platform/Platform.h"' >"$tree/src/game/Phases.cpp"
echo '#include "platform/sdl/SdlPlatform.h"' >"$tree/src/app/main.cpp"
echo '#include "platform/Platform.h"' >"$tree/src/platform/sdl/SdlPlatform.h"
echo '#include <sys/stat.h>' >>"$tree/src/platform/sdl/SdlPlatform.h"
echo '#include "platform/Screen.h"' >"$tree/tools/make_font.cpp"
echo '#include "board/Board.h"' >"$tree/bench/opponent.cpp"
echo '#include "scores/HighScoreFile.h"' >"$tree/fuzz/HighScoreLoaderFuzz.cpp"
echo '#include "support/Scripts.h"' >"$tree/tests/opponent/OpponentTest.cpp"
echo '#include "board/Board.h"' >>"$tree/tests/opponent/OpponentTest.cpp"
echo '#include <gtest/gtest.h>' >"$tree/tests/support/Scripts.h"
output="$("$checker" "$tree")" || {
    echo "a tree in layer order was refused:"
    echo "$output"
    exit 1
}

# One include of each forbidden kind, and one file outside the layer list.
echo '#include "game/Game.h"' >>"$tree/src/board/Board.h"
echo '#include <game/Game.h>' >"$tree/src/board/Board.cpp"
echo 'struct Game;' >"$tree/src/scores/Ranking.h"
echo '#include "platform/Platform.h"' >>"$tree/src/scores/HighScoreFile.cpp"
echo '#include "platform/sdl/SdlPlatform.h"' >>"$tree/src/game/Game.h"
echo '#include "board/Board.h"' >>"$tree/src/platform/sdl/SdlPlatform.h"
echo '#include "sdl/SdlPlatform.h"' >"$tree/src/platform/Screen.h"
echo '#include "../game/Game.h"' >"$tree/src/board/BoardWindow.h"
echo '#include <game/Game.h>' >>"$tree/tools/make_font.cpp"
echo '#include "game/Game.h"' >>"$tree/bench/opponent.cpp"
echo 'class Game;' >>"$tree/fuzz/HighScoreLoaderFuzz.cpp"
echo '#include "game/Game.h"' >>"$tree/tests/opponent/OpponentTest.cpp"
mkdir -p "$tree/src/extras" && echo '#include "board/Board.h"' >"$tree/src/extras/Extra.h"
echo '#include "board/Board.h"' >"$tree/tools/make_extra.cpp"
if output="$("$checker" "$tree")"; then
    echo "upward includes passed the checker"
    exit 1
fi
status=0
while IFS= read -r expected; do
    if [[ "$output" != *"$expected"* ]]; then
        echo "missing from the report: $expected"
        status=1
    fi
done <<'END'
src/board/Board.h: includes "game/Game.h": board may not include game
src/board/Board.cpp: includes <game/Game.h>: board may not include game
src/scores/Ranking.h: declares struct Game, a type of game/: scores may not include game
src/scores/HighScoreFile.cpp: includes "platform/Platform.h": below pictures/ take the small headers
src/game/Game.h: includes "platform/sdl/SdlPlatform.h": game may not include platform/sdl
src/platform/sdl/SdlPlatform.h: includes "board/Board.h": platform/sdl may not include board
src/platform/Screen.h: includes "sdl/SdlPlatform.h": an include names its path from src/
src/board/BoardWindow.h: includes "../game/Game.h": an include names its path from src/, without ..
tools/make_font.cpp: includes <game/Game.h>: tools/make_font.cpp (on platform) may not include game
bench/opponent.cpp: includes "game/Game.h": bench/opponent.cpp (on opponent) may not include game
fuzz/HighScoreLoaderFuzz.cpp: declares class Game, a type of game/: fuzz/HighScoreLoaderFuzz.cpp (on scores) may not include game
tests/opponent/OpponentTest.cpp: includes "game/Game.h": tests/opponent may not include game
src/extras/Extra.h: the folder extras is not in the layer list
tools/make_extra.cpp: stands on no folder of src/
END
exit "$status"
