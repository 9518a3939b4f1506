// Reading the position file: "key values" lines, "#" comments, then the 24 board rows.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "analyze/PositionFile.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace vorn {

namespace {

// The counter starts each match at 0, may be set to 2 by the look-ahead and falls by one per
// computer move, of which a match has at most 384.
constexpr int32_t lowestFourBonusHold = -Board::columns * Board::rows / 2;
constexpr int32_t highestFourBonusHold = 2;

// Cuts at the first "#" wherever it stands, so board rows may carry comments too, then trims both
// ends: "  level 3 # hard" becomes "level 3". A blank or comment-only line comes back empty, which
// readPosition takes as a line to skip.
std::string withoutComment(const std::string& line) {
    const size_t hash = line.find('#');
    std::string text = hash == std::string::npos ? line : line.substr(0, hash);
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) {
        result.push_back(word);
    }
    return result;
}

// Accepts a word only if the whole of it is a decimal number within low..high, both ends included.
// std::from_chars skips no blanks and takes no plus sign.
template <typename Number>
Number parseNumber(const std::string& word, Number low, Number high, int lineNumber) {
    Number value{};
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    // The end check refuses "3x", where the conversion stops at the "x". A number too big for the
    // type also lands here, so it is reported as no number rather than as out of range.
    if (error != std::errc() || ptr != end) {
        throw PositionError(lineNumber, "\"" + word + "\" is not a number");
    }
    if (value < low || value > high) {
        throw PositionError(lineNumber, "\"" + word + "\" is out of range " + std::to_string(low) +
                                            ".." + std::to_string(high));
    }
    return value;
}

// Reads one item line into the position. Each key has its count of values and ranges.
class ItemReader {
public:
    // Keeps a reference and writes straight into the position, which must outlive the reader.
    explicit ItemReader(Position& position) : p_(position) {}

    // The item needs at least its key word, since item[0] is read unchecked; readPosition skips
    // lines without words. A key is marked as seen once its values have been accepted.
    void read(const std::vector<std::string>& item, int lineNumber) {
        const std::string& key = item[0];
        // "seed" and "random" exclude each other, so either one after the other is refused as a
        // repeat. Together with the check in finish, a file has exactly one of them.
        if (seen_.count(key) != 0 || (key == "seed" && seen_.count("random") != 0) ||
            (key == "random" && seen_.count("seed") != 0)) {
            throw PositionError(lineNumber, "\"" + key + "\" is given twice");
        }
        // Set before the branches, because expect, number and the two longer readers take the line
        // and the values from these fields.
        line_ = lineNumber;
        values_ = std::vector<std::string>(item.begin() + 1, item.end());
        if (key == "level") {
            expect(1);
            p_.level = number(0, 2, 4);
        } else if (key == "turnNumber") {
            expect(1);
            p_.match.turnNumber = number(0, 1, 384);
        } else if (key == "computerStarts") {
            expect(1);
            p_.match.computerStarts = number(0, 0, 1) == 1;
        } else if (key == "fourBonusHold") {
            expect(1);
            p_.match.fourBonusHold = number(0, lowestFourBonusHold, highestFourBonusHold);
        } else if (key == "fullScanPending") {
            expect(1);
            p_.opponent.fullScanPending = number(0, 0, 1) == 1;
        } else if (key == "threatGrowthSeen") {
            expect(1);
            p_.opponent.threatGrowthSeen = number(0, 0, 1) == 1;
        } else if (key == "singleThreatSeen") {
            expect(1);
            p_.opponent.singleThreatSeen = number(0, 0, 1) == 1;
        } else if (key == "window") {
            readWindow();
        } else if (key == "human") {
            expect(2);
            p_.humanX = number(0, 1, Board::columns);
            p_.humanY = number(1, 1, Board::rows);
            // The board comes after the items, so the cell can't be checked yet. The line is kept
            // so that finish can point its error at this item.
            humanLine_ = lineNumber;
        } else if (key == "random") {
            readConstantRandom();
        } else if (key == "seed") {
            expect(1);
            // A seed may use all 64 bits, so it bypasses number, which is limited to int32_t.
            p_.seed =
                parseNumber<uint64_t>(values_[0], 0, std::numeric_limits<uint64_t>::max(), line_);
        } else {
            throw PositionError(lineNumber, "unknown key \"" + key + "\"");
        }
        seen_[key] = lineNumber;
    }

    // Every item must be there; the human's cell must hold the human's stone.
    void finish(int lineAfterEnd) const {
        for (const char* key :
             {"level", "turnNumber", "computerStarts", "fourBonusHold", "fullScanPending",
              "threatGrowthSeen", "singleThreatSeen", "window", "human"}) {
            if (seen_.count(key) == 0) {
                throw PositionError(lineAfterEnd, std::string("missing \"") + key + "\"");
            }
        }
        // One of the two is enough; read has already refused a file with both.
        if (seen_.count("random") == 0 && seen_.count("seed") == 0) {
            throw PositionError(lineAfterEnd, "missing \"random\" or \"seed\"");
        }
        // Must follow the loop above: only a seen "human" item guarantees that both coordinates
        // were read and lie on the board.
        if (p_.board.at(p_.humanX, p_.humanY) != CellHuman) {
            throw PositionError(humanLine_, "the board holds no human stone at the human's cell");
        }
    }

private:
    void expect(size_t count) const {
        if (values_.size() != count) {
            throw PositionError(line_, "expected " + std::to_string(count) + " value(s)");
        }
    }
    // The index isn't checked, so expect has to confirm the count of values first.
    int32_t number(size_t index, int32_t low, int32_t high) const {
        return parseNumber<int32_t>(values_[index], low, high, line_);
    }
    // A window the game can hold: the empty one a match starts with (32 0 24 0), or one whose
    // bounds are in order.
    void readWindow() {
        expect(4);
        MatchState& m = p_.match;
        // The minimums start at 1 but the maximums at 0, as the empty window has 0 for both
        // maximums.
        m.searchMinX = number(0, 1, Board::columns);
        m.searchMaxX = number(1, 0, Board::columns);
        m.searchMinY = number(2, 1, Board::rows);
        m.searchMaxY = number(3, 0, Board::rows);
        const MatchState empty;
        const bool isEmpty = m.searchMinX == empty.searchMinX && m.searchMaxX == empty.searchMaxX &&
                             m.searchMinY == empty.searchMinY && m.searchMaxY == empty.searchMaxY;
        // The empty window counts only as a whole: 32 0 3 7 is refused because 32 > 0, while 5 5 3
        // 3, a single cell, passes.
        if (!isEmpty && (m.searchMinX > m.searchMaxX || m.searchMinY > m.searchMaxY)) {
            throw PositionError(line_,
                                "a window is MINX MAXX MINY MAXY with MINX <= MAXX and MINY <= "
                                "MAXY, or 32 0 24 0 before any stone");
        }
    }
    void readConstantRandom() {
        expect(1);
        double value = 0;
        std::istringstream stream(values_[0]);
        // Reading must also reach the end of the word: "0.5x" yields 0.5 but leaves the "x", so it
        // is refused.
        if (!(stream >> value) || !stream.eof()) {
            throw PositionError(line_, "\"" + values_[0] + "\" is not a number");
        }
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // as well.
        if (!(value >= 0.0 && value < 1.0)) {
            throw PositionError(line_, "a random value must lie in [0, 1)");
        }
        p_.constantRandom = value;
    }

    Position& p_;
    std::map<std::string, int> seen_;
    std::vector<std::string> values_;
    int line_ = 0;
    int humanLine_ = 0;
};

void readBoardRow(Position& position, const std::string& row, int y, int lineNumber) {
    // Checked before the loop, which indexes the row up to character 31.
    if (row.size() != Board::columns) {
        throw PositionError(lineNumber, "a board row must have 32 characters, this one has " +
                                            std::to_string(row.size()));
    }
    for (int x = 1; x <= Board::columns; ++x) {
        // Board columns count from 1 and characters from 0, so x = 32 reads row[31].
        const char code = row[static_cast<size_t>(x - 1)];
        if (code != CellEmpty && code != CellHuman && code != CellComputer) {
            throw PositionError(lineNumber, "a board cell must be 0, 1 or 2");
        }
        position.board.set(x, y, code);
    }
}

}  // namespace

// Works in two phases, switched by boardRows: item lines go to the ItemReader until "board", and
// after that each line with text is a board row. No item can therefore follow the board.
Position readPosition(std::istream& in) {
    Position position;
    position.board.clear();
    ItemReader items(position);
    int lineNumber = 0;
    int boardRows = -1;  // -1 until the "board" line
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string text = withoutComment(line);
        if (text.empty()) {
            continue;
        }
        if (boardRows >= 0) {
            // Tested before the row is counted, so a 25th row is refused, while blank lines and
            // comments after the board still pass.
            if (boardRows == Board::rows) {
                throw PositionError(lineNumber, "text after the 24 board rows");
            }
            // The increment comes first, so rows are numbered 1 to 24 from the top.
            readBoardRow(position, text, ++boardRows, lineNumber);
            continue;
        }
        const std::vector<std::string> item = words(text);
        if (item.empty()) {
            continue;  // only blanks that the trimming leaves, such as a vertical tab
        }
        if (item[0] == "board") {
            if (item.size() != 1) {
                throw PositionError(lineNumber, "\"board\" takes no values");
            }
            boardRows = 0;
            continue;
        }
        items.read(item, lineNumber);
    }
    // Catches both a board that never began (-1) and one cut short (0 to 23). Adding 1 keeps the
    // reported line at 1 or more even for empty input.
    if (boardRows < Board::rows) {
        throw PositionError(lineNumber + 1,
                            boardRows < 0 ? "missing \"board\"" : "the board needs 24 rows");
    }
    // Runs last because it looks up the human's stone on the finished board.
    items.finish(lineNumber + 1);
    return position;
}

}  // namespace vorn
