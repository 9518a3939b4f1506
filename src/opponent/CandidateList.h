// The 30 best cells of one move's scan, best first.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

struct CandidateEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t score = -1;
    int32_t candidateFlags = 0;  // humanDouble + computerDouble, 0..2
    bool operator==(const CandidateEntry&) const = default;
};

class CandidateList {
public:
    static constexpr int size = 30;

    // Slots 1..30 back to empty (column 0, row 0, score -1).
    void reset() { slots_.fill(CandidateEntry{}); }

    // Puts the entry before the first slot that scores less, so equal scores keep the order
    // of insertion and a score of -1 or less never enters. Slot 30 falls into the overflow.
    void insert(const CandidateEntry& entry) {
        for (int i = 1; i <= size; ++i) {
            if (slots_[i].score < entry.score) {
                for (int j = size; j >= i; --j) {
                    slots_[j + 1] = slots_[j];
                }
                slots_[i] = entry;
                return;
            }
        }
    }

    const CandidateEntry& slot(int i) const { return slots_[static_cast<size_t>(i)]; }
    // A slot that still holds its reset value (column 0) is empty.
    bool holdsCell(int i) const { return slots_[static_cast<size_t>(i)].x != 0; }
    int filledCount() const {
        int count = 0;
        while (count < size && holdsCell(count + 1)) {
            ++count;
        }
        return count;
    }

private:
    std::array<CandidateEntry, size + 2> slots_{};  // 1..30, then the overflow slot 31
};

}  // namespace vorn
