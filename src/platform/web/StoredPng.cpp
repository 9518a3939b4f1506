// Writing a shown frame as a PNG file without libpng, for the builds that have none.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The image data goes into uncompressed ("stored") deflate blocks: any PNG reader takes
// them, and the encoder needs neither zlib nor libpng, which the browser build cannot link.
// A 640 x 480 screenshot is then about 900 KB instead of a few dozen.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ImageFile.h"

namespace vorn {

namespace {

using Bytes = std::vector<uint8_t>;

// A stored block gives its length in 16 bits, so longer data has to be split.
constexpr std::size_t storedBlockLimit = 65'535;

// Each entry is the CRC remainder of one byte value, worked out bit by bit with the low bit first,
// so that crc32 can take a whole byte per step.
std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

// Covers everything from `from` to the end of the buffer, so it must run before anything else is
// appended. An empty range gives 0.
uint32_t crc32(const Bytes& bytes, std::size_t from) {
    static const std::array<uint32_t, 256> table = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Both sums stay below 65,521, so each fits its 16-bit half of the result. A single zero byte
// gives a = 1 and b = 1, hence 0x00010001.
uint32_t adler32(const Bytes& bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : bytes) {
        a = (a + byte) % 65'521;
        b = (b + a) % 65'521;
    }
    return (b << 16) | a;
}

void putBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length counts the data alone, but the CRC covers type and data, so typeStart is taken after
// the length is written. `type` must have four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out, typeStart));
}

// Each row: filter type 0, then red, green, blue per pixel.
Bytes scanlines(std::span<const uint32_t> argb, int width, int height) {
    Bytes raw;
    // Widened before multiplying, so the product is not computed in int. 640 x 480 needs 480 *
    // 1,921 = 922,080 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel =
                argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
            // The top byte, alpha, is dropped.
            raw.push_back(static_cast<uint8_t>(pixel >> 16));
            raw.push_back(static_cast<uint8_t>(pixel >> 8));
            raw.push_back(static_cast<uint8_t>(pixel));
        }
    }
    return raw;
}

Bytes zlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t done = 0;
    // Runs at least once, so empty input still gets its one final block. 922,080 bytes make 14
    // full blocks and a last one of 4,590.
    do {
        const std::size_t length = std::min(storedBlockLimit, raw.size() - done);
        const bool last = done + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The length is repeated with its bits inverted, low byte first again: 4,590 (0x11EE) is
        // written as EE 11 11 EE.
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(done),
                   raw.begin() + static_cast<std::ptrdiff_t>(done + length));
        done += length;
    } while (done < raw.size());
    // The checksum is of the raw bytes, not the blocks, and goes high byte first, unlike the
    // lengths.
    putBigEndian(out, adler32(raw));
    return out;
}

// `argb` must hold at least width * height pixels, row by row from the top.
Bytes encodePng(std::span<const uint32_t> argb, int width, int height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(scanlines(argb, width, height)));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

std::string writePng(const std::filesystem::path& path, std::span<const uint32_t> argb, int width,
                     int height, FileCreation creation) {
    return writeFileWith(path, creation, [&](std::FILE* file) -> std::string {
        // The whole file is built in memory before the first byte is written; a short write comes
        // back as an error text, success as an empty one.
        const Bytes png = encodePng(argb, width, height);
        if (std::fwrite(png.data(), 1, png.size(), file) != png.size()) {
            return "cannot write " + path.string() + ": " + std::strerror(errno);
        }
        return {};
    });
}

}  // namespace vorn
