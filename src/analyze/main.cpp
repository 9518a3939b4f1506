// vorn-analyze: runs one computer move on a position file and prints its reasoning as JSON.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>

int main() {
    std::cerr << "vorn-analyze: not built yet\n";
    return 1;
}
