// The emulated FM card: port decoding, the stamped write queue and sample-exact rendering.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/FmCard.h"

#include <algorithm>

#include "platform/Clock.h"
#include "sound/DroWriter.h"

namespace vorn {

using clock::nsPerSecond;

FmCard::FmCard(OplCore core, uint16_t selectPort, uint16_t dataPort)
    : selectPort_(selectPort), dataPort_(dataPort), chip_(OplChip::create(core)) {
    queue_.reserve(1024);
    due_.reserve(1024);
}

// Defined here because the header only declares `DroWriter`, and destroying the `unique_ptr` needs
// the complete type.
FmCard::~FmCard() = default;

int64_t FmCard::write(uint16_t port, uint8_t value, int64_t timeNs) {
    if (port == selectPort_) {
        // The selection persists, so several data bytes in a row all go to the same register.
        selectedRegister_ = value;
        return selectSettleNs;
    }
    if (port == dataPort_) {
        writeRegister(selectedRegister_, value, timeNs);
        return dataSettleNs;
    }
    return 0;
}

void FmCard::writeRegister(uint8_t reg, uint8_t value, int64_t timeNs) {
    if (capture_) {
        capture_->write(timeNs, reg, value);
    }
    bool overflowing = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back({timeNs, reg, value});
        overflowing = queue_.size() > maxQueuedWrites;
    }
    // Handled only after the queue lock is released: `applyOverflow` takes the chip lock first and
    // then the queue lock, as `render` does, and the opposite order could deadlock.
    if (overflowing) {
        applyOverflow();
    }
}

void FmCard::applyOverflow() {
    // Nobody is rendering: apply the older half now, so the chip state stays current for
    // whoever renders later.
    std::lock_guard chipLock(chipMutex_);
    std::lock_guard queueLock(queueMutex_);
    // The size is read again under the lock, since `render` may have drained the queue meanwhile.
    // With 65537 writes queued, 32768 are applied at once without regard to their times, and 32769
    // stay.
    const auto half = queue_.begin() + static_cast<std::ptrdiff_t>(queue_.size() / 2);
    for (auto it = queue_.begin(); it != half; ++it) {
        chip_->writeRegister(it->reg, it->value);
    }
    queue_.erase(queue_.begin(), half);
}

void FmCard::startCapture(const std::filesystem::path& path) {
    // Registers set before this call are not in the recording. If opening the file throws, an
    // earlier capture stays in place.
    capture_ = std::make_unique<DroWriter>(path);
}

void FmCard::allowChipResting(bool allowed) {
    std::lock_guard chipLock(chipMutex_);
    chip_->allowResting(allowed);
}

bool FmCard::chipResting() {
    std::lock_guard chipLock(chipMutex_);
    return chip_->resting();
}

// Called with the chip lock held, which also protects `due_`. Copying the due writes out lets the
// queue lock go before any samples are generated. A write stamped exactly `endNs` waits for the
// next span.
void FmCard::takeWritesBefore(int64_t endNs) {
    due_.clear();
    std::lock_guard lock(queueMutex_);
    const auto firstLater = std::find_if(
        queue_.begin(), queue_.end(), [endNs](const StampedWrite& w) { return w.timeNs >= endNs; });
    due_.insert(due_.end(), queue_.begin(), firstLater);
    queue_.erase(queue_.begin(), firstLater);
}

// The sample during which a write stamped `timeNs` takes effect; writes from before the
// span (late arrivals) take effect at its first sample.
std::size_t FmCard::sampleIndexOf(int64_t timeNs, int64_t fromNs, std::size_t count) const {
    if (timeNs <= fromNs) {
        return 0;
    }
    // At a rate of 50000 Hz, for example, a write 50000 ns into the span gives 2.5, so sample 2.
    const int64_t index = (timeNs - fromNs) * sampleRateHz() / nsPerSecond;
    return std::min(static_cast<std::size_t>(index), count);
}

void FmCard::render(int64_t fromNs, int16_t* out, std::size_t count) {
    const auto spanNs = static_cast<int64_t>(count) * nsPerSecond / sampleRateHz();
    std::lock_guard chipLock(chipMutex_);
    takeWritesBefore(fromNs + spanNs);
    std::size_t done = 0;
    // Generates up to each write's sample before applying it: with 100 samples and writes at 30
    // and 70, the pieces are 30, 40 and 30 long. Writes on the same sample are applied in queue
    // order with nothing generated between them.
    for (const StampedWrite& w : due_) {
        const std::size_t at = sampleIndexOf(w.timeNs, fromNs, count);
        if (at > done) {
            chip_->generate(out + done, at - done);
            done = at;
        }
        chip_->writeRegister(w.reg, w.value);
    }
    if (count > done) {
        chip_->generate(out + done, count - done);
    }
}

}  // namespace vorn
