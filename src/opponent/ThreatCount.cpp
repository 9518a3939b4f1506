// countThreats and the window scan of the look-ahead.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "opponent/LookAhead.h"

namespace vorn {

namespace {

struct ThreatTally {
    int32_t computerThreats = 0;
    int32_t computerGapPairs = 0;
    int32_t computerFourLinks = 0;
    // The marks of the evaluation's kind (see CellEvaluation): which rules raise, read and
    // clear each.
    bool markC = false;     // K3 raises, K4 and K5 read, K6 clears
    bool markE = false;     // K14 raises, K15 reads and clears
    bool markF = false;     // K11 raises, K13 reads and clears
    bool fourMade = false;  // one of the threats counted is a four
};

// K1 to K6: the neighbour is empty and a computer stone lies beyond it.
void countBeyondGap(ThreatTally& t, const Ray& f, const Ray& b) {
    if (!f.begins("02")) {
        return;  // every rule of the group needs it
    }
    if (f.begins("02") && b.begins("22")) {  // K1
        t.computerThreats += 1;
    }
    if (f.begins("020") && b.begins("20")) {  // K2
        t.computerThreats += 1;
    }
    if (f.begins("022") && b.begins("2")) {  // K3
        t.computerThreats += 1;
        t.markC = true;
    }
    if (f.begins("0220") && b.begins("0") && !t.markC) {  // K4
        t.computerThreats += 1;
    }
    if (f.begins("0222") && !t.markC) {  // K5
        t.computerThreats += 1;
        t.fourMade = true;
    }
    if (f.begins("022")) {  // K6
        t.markC = false;
    }
}

// K7 to K17: the neighbour holds a computer stone.
void countBesideStone(ThreatTally& t, const Ray& f, const Ray& b) {
    if (b.begins("220")) {  // K7
        t.computerFourLinks += 1;
        t.computerThreats += 1;
    }
    if (b.begins("202")) {  // K8
        t.computerThreats += 1;
        return;
    }
    if (f.begins("20") && b.begins("22") && t.computerFourLinks < 1) {  // K9
        t.computerThreats += 1;
    }
    if (f.begins("20") && b.begins("20")) {  // K10
        t.computerThreats += 1;
        t.computerGapPairs += 1;
    }
    if (f.begins("2020") && b.begins("0")) {  // K11
        t.computerThreats += 1;
        t.markF = true;
    }
    if (f.begins("2020") && b.begins("02")) {  // K12
        t.computerThreats -= 1;
    }
    if (f.begins("2022")) {  // K13
        t.fourMade = true;
        if (!t.markF) {
            t.computerThreats += 1;
        } else {
            t.markF = false;
        }
    }
    if (f.begins("220") && b.begins("0")) {  // K14
        t.computerThreats += 1;
        t.markE = true;
    }
    if (f.begins("2202")) {  // K15
        if (!t.markE) {
            t.computerThreats += 1;
        }
        t.fourMade = true;
        t.markE = false;
    }
    if (f.begins("2220")) {  // K16
        t.computerThreats += 1;
        return;
    }
    if (f.begins("2221") && b.begins("0")) {  // K17
        t.computerThreats += 1;
        t.fourMade = true;
    }
}

}  // namespace

ThreatCount countThreats(const RayTable& rays) {
    ThreatTally tally;
    for (int direction : directionOrder) {
        const Ray& f = rays.forward(direction);
        const Ray& b = rays.backward(direction);
        if (f.begins("00") || f.at(1) == CellOffBoard || f.at(1) == CellHuman) {
            continue;
        }
        if (f.at(1) == CellEmpty) {
            countBeyondGap(tally, f, b);
        } else {
            countBesideStone(tally, f, b);
        }
        if (tally.computerGapPairs == 2) {
            tally.computerThreats -= 1;
            tally.computerGapPairs = 0;
        }
    }
    return {tally.computerThreats, tally.fourMade};
}

void addToScan(ThreatScanResult& scan, const ThreatCount& count) {
    scan.lookAheadThreatTotal += count.computerThreats;
    if (count.computerThreats == 1) {
        scan.singleThreatSeen = true;
    }
    if (count.computerThreats > 1) {
        scan.forkFound = count.fourMade ? 2 : 1;
    }
}

ThreatScanResult threatScan(const Board& board, const MatchState& match) {
    ThreatScanResult scan;
    for (int x = match.searchMinX; x <= match.searchMaxX; ++x) {
        for (int y = match.searchMinY; y <= match.searchMaxY; ++y) {
            if (board.at(x, y) == CellEmpty) {
                addToScan(scan, countThreats(buildRays(board, x, y)));
            }
        }
    }
    return scan;
}

void swapSides(Board& board) {
    for (int x = 1; x <= Board::columns; ++x) {
        for (int y = 1; y <= Board::rows; ++y) {
            const char code = board.at(x, y);
            if (code == CellHuman) {
                board.set(x, y, CellComputer);
            } else if (code == CellComputer) {
                board.set(x, y, CellHuman);
            }
        }
    }
}

}  // namespace vorn
