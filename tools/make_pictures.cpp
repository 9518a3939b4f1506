// Placeholder picture generator: blank strips until the artwork lands. Replace.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    for (int picture = 1; picture <= 3; ++picture) {
        for (int strip = 1; strip <= 4; ++strip) {
            std::vector<uint8_t> bytes = {0xFD, 0, 0, 0, 0, 0x04, 0x96, 0x80, 0x02, 120, 0};
            bytes.resize(7 + 38404, 0);
            std::ofstream out(std::string(argv[1]) + "/vorn_" + std::to_string(picture) +
                              std::to_string(strip) + ".dat", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    return 0;
}
