// The sound a backend plays or records.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vorn {

// Supplies the sound that a backend plays or records: 16-bit mono samples at `sampleRateHz`.
// `render` fills `out` with the samples that cover monotonic time [fromNs, fromNs + count
// samples), applying every write stamped inside that span at its own sample.
//
// Threading: the desktop backend calls `render` on its audio thread while the game thread
// writes ports. The platform holds one mutex around every `PortDevice::write` and every
// `render` (a backend that renders only on the game thread needs none), so the two never
// overlap; a source that shares state with other threads of its own still locks it itself.
// Successive spans start where the previous one ended or later (never earlier): a later
// start means the player fell behind and skipped ahead. A source may also never be rendered
// at all (headless without `wav`, or sound disabled), so it must bound what it keeps of
// writes that are not rendered yet.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual int sampleRateHz() const = 0;
    virtual void render(int64_t fromNs, int16_t* out, std::size_t count) = 0;
    // Until when nothing can be heard: the sound has died away and no write is due before
    // that time (the largest value when none is queued at all). A player may leave the
    // span up to it unrendered and `skip` it. The smallest value: sound may play now.
    virtual int64_t quietUntilNs() { return std::numeric_limits<int64_t>::min(); }
    bool quietUntil(int64_t endNs) { return quietUntilNs() >= endNs; }
    // Moves the source over a span as `render` would, without its samples.
    virtual void skip(int64_t fromNs, std::size_t count);
};

}  // namespace vorn
