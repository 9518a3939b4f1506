// vorn-analyze: runs one computer move on a position file and prints its reasoning as JSON.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Exit status: 0 for a move analysed, 1 when the file cannot be read, 2 for a malformed file
// or a wrong command line, 3 for an opening reply that a constant random value cannot end.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "analyze/PositionFile.h"
#include "opponent/Opponent.h"
#include "platform/Random.h"

namespace vorn {

namespace {

using Json = nlohmann::ordered_json;

Json cellJson(const CandidateEntry& entry) {
    return {
        {"x", entry.x}, {"y", entry.y}, {"score", entry.score}, {"flags", entry.candidateFlags}};
}

const char* endName(ComputerMoveResult result, const MatchState& match) {
    switch (result) {
        case ComputerMoveResult::HumanFiveEvaluation:
            return "humanFiveEvaluation";
        case ComputerMoveResult::HumanFiveScan:
            return "humanFiveScan";
        case ComputerMoveResult::StonePlaced:
            return match.computerWon == 1 ? "computerFive" : "none";
        case ComputerMoveResult::NoEmptyCell:
            break;
    }
    return "none";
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
    out["move"] = result == ComputerMoveResult::StonePlaced
                      ? Json{{"x", match.lastX}, {"y", match.lastY}}
                      : Json(nullptr);
    out["end"] = endName(result, match);
    out["humanWon"] = match.humanWon;
    out["computerWon"] = match.computerWon;
    out["computerWinFound"] = match.computerWinFound;
    out["fourBonusHold"] = match.fourBonusHold;
    out["fullScanPending"] = opponent.fullScanPending;
    out["threatGrowthSeen"] = opponent.threatGrowthSeen;
    out["singleThreatSeen"] = opponent.singleThreatSeen;
    out["firstPassThreatTotal"] = opponent.firstPassThreatTotal;
    out["window"] = {match.searchMinX, match.searchMaxX, match.searchMinY, match.searchMaxY};
    return out;
}

// With every draw the same, an opening reply aims at one cell for ever; it must be free.
bool openingReplyCanEnd(const Position& position) {
    if (!position.constantRandom || !isOpeningReplyTurn(position.match)) {
        return true;
    }
    const double r = *position.constantRandom;
    const OpeningTarget target = openingReplyTarget(position.humanX, position.humanY, r, r);
    return Board::onBoard(target.x, target.y) && position.board.at(target.x, target.y) == CellEmpty;
}

int analyze(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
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
    if (!openingReplyCanEnd(position)) {
        std::cerr << path << ": an opening reply with every random draw "
                  << *position.constantRandom
                  << " aims at a cell that is off the board or taken, and would draw for ever; "
                     "use another \"random\" value or \"seed\"\n";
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
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: vorn-analyze FILE\n"
                     "Runs one computer move on the position in FILE and prints it as JSON.\n";
        return argc == 2 ? 0 : 2;
    }
    return vorn::analyze(argv[1]);
}
