// vorn-analyze: runs one computer move on a position file and prints its reasoning as JSON.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Exit status: 0 for a move analysed, 1 when the file cannot be read, 2 for a malformed file
// or a wrong command line, 3 for an opening reply that would draw for ever (a constant random
// value aimed at a taken cell, or no free cell within its reach).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "analyze/PositionFile.h"
#include "board/MatchEnding.h"
#include "opponent/Opponent.h"
#include "platform/Random.h"

namespace vorn {

namespace {

using Json = nlohmann::ordered_json;

// The JSON gives the flags as 0 and 1, as the position file does.
int flagValue(bool flag) {
    return flag ? 1 : 0;
}

Json cellJson(const CandidateEntry& entry) {
    return {
        {"x", entry.x}, {"y", entry.y}, {"score", entry.score}, {"flags", entry.candidateFlags}};
}

// The ending a move leads to; the game's trace and this report name it with the same word.
MatchEnding endingOf(ComputerMoveResult result, const MatchState& match) {
    switch (result) {
        case ComputerMoveResult::humanFiveEvaluation:
            return MatchEnding::humanFiveEvaluation;
        case ComputerMoveResult::humanFiveScan:
            return MatchEnding::humanFiveScan;
        case ComputerMoveResult::stonePlaced:
            return match.computerWon ? MatchEnding::computerFive : MatchEnding::none;
        case ComputerMoveResult::noEmptyCell:
            break;
    }
    return MatchEnding::none;
}

Json reportJson(const Position& position, const MoveReport& report, ComputerMoveResult result) {
    const MatchState& match = position.match;
    const OpponentState& opponent = position.opponent;
    Json cells = Json::array();
    for (const CandidateEntry& entry : report.cells) {
        cells.push_back(cellJson(entry));
    }
    Json candidates = Json::array();
    for (int i = 1; i <= CandidateList::size; ++i) {
        candidates.push_back(cellJson(report.candidates.slot(i)));
    }
    Json shortList = Json::array();
    for (int i = 1; i <= opponent.shortListCount; ++i) {
        const ShortListEntry& entry = opponent.shortList[static_cast<size_t>(i)];
        shortList.push_back({{"x", entry.x},
                             {"y", entry.y},
                             {"score", entry.score},
                             {"lookAheadTotal", entry.lookAheadTotal}});
    }
    Json out;
    out["cells"] = cells;
    out["candidates"] = candidates;
    out["shortList"] = shortList;
    out["bestIndex"] = opponent.bestIndex;
    out["move"] = result == ComputerMoveResult::stonePlaced
                      ? Json{{"x", match.lastX}, {"y", match.lastY}}
                      : Json(nullptr);
    out["end"] = std::string(endingName(endingOf(result, match)));
    out["humanWon"] = flagValue(match.humanWon);
    out["computerWon"] = flagValue(match.computerWon);
    out["computerWinFound"] = flagValue(match.computerWinFound);
    out["fourBonusHold"] = match.fourBonusHold;
    out["fullScanPending"] = flagValue(opponent.fullScanPending);
    out["threatGrowthSeen"] = flagValue(opponent.threatGrowthSeen);
    out["singleThreatSeen"] = flagValue(opponent.singleThreatSeen);
    out["firstPassThreatTotal"] = opponent.firstPassThreatTotal;
    out["window"] = {match.searchMinX, match.searchMaxX, match.searchMinY, match.searchMaxY};
    return out;
}

bool isFreeCell(const Board& board, OpeningTarget cell) {
    return Board::onBoard(cell.x, cell.y) && board.at(cell.x, cell.y) == CellEmpty;
}

// The block an opening reply can reach, columns -2..+2 and rows -2..+1 around the human's
// stone, holds a free cell. In a match it always does; a position file can fill it.
bool openingBlockHasRoom(const Position& position) {
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 1; ++dy) {
            if (isFreeCell(position.board, {position.humanX + dx, position.humanY + dy})) {
                return true;
            }
        }
    }
    return false;
}

// Why the opening reply would draw for ever, or nothing when it ends. With every draw the
// same it aims at one cell for ever, which must be free.
std::optional<std::string> endlessOpeningReply(const Position& position) {
    if (!isOpeningReplyTurn(position.match)) {
        return std::nullopt;
    }
    if (!openingBlockHasRoom(position)) {
        return "every cell an opening reply can reach (two columns either side of the human's "
               "stone, two rows above and one below) is off the board or taken, so it would "
               "draw for ever";
    }
    if (!position.constantRandom) {
        return std::nullopt;
    }
    const double r = *position.constantRandom;
    if (isFreeCell(position.board, openingReplyTarget(position.humanX, position.humanY, r, r))) {
        return std::nullopt;
    }
    std::ostringstream reason;
    reason << "an opening reply with every random draw " << r
           << " aims at a cell that is off the board or taken, and would draw for ever; use "
              "another \"random\" value or \"seed\"";
    return reason.str();
}

int analyze(const std::string& path) {
    std::ifstream in(path);
    std::error_code ignored;
    if (!in || std::filesystem::is_directory(path, ignored)) {
        std::cerr << "vorn-analyze: cannot read " << path << "\n";
        return 1;
    }
    Position position;
    try {
        position = readPosition(in);
    } catch (const PositionError& error) {
        std::cerr << path << ":" << error.lineNumber() << ": " << error.what() << "\n";
        return 2;
    }
    if (const std::optional<std::string> reason = endlessOpeningReply(position)) {
        std::cerr << path << ": " << *reason << "\n";
        return 3;
    }
    Random generator;
    std::function<double()> random;
    if (position.seed) {
        generator.seed(*position.seed);
        random = [&generator] { return generator.next(); };
    } else {
        random = [value = *position.constantRandom] { return value; };
    }
    MoveReport report;
    const ComputerMoveResult result =
        chooseComputerMove(position.board, position.match, position.opponent, position.level,
                           random, position.humanX, position.humanY, {.report = &report});
    std::cout << reportJson(position, report, result).dump(2) << "\n";
    return 0;
}

}  // namespace

}  // namespace vorn

int main(int argc, char** argv) {
    constexpr const char* usage =
        "usage: vorn-analyze FILE\n"
        "Runs one computer move on the position in FILE and prints what Vedez saw as JSON.\n"
        "\n"
        "  --help                show this help and exit\n"
        "  --version             show the version and exit\n";
    if (argc != 2) {
        std::cerr << "vorn-analyze: " << (argc < 2 ? "no position file" : "one position file only")
                  << " (see --help)\n";
        return 2;
    }
    const std::string argument = argv[1];
    if (argument == "--help") {
        std::cout << usage;
        return 0;
    }
    if (argument == "--version") {
        std::cout << "vorn-analyze " << VORN_VERSION << "\n";
        return 0;
    }
    // As with vorn, a name that starts with "-" is taken for a mistyped option; a file of
    // such a name can still be given as ./-name.
    if (argument.starts_with("-")) {
        std::cerr << "vorn-analyze: unknown option '" << argument << "' (see --help)\n";
        return 2;
    }
    return vorn::analyze(argument);
}
