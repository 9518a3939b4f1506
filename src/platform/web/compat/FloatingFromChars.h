// std::from_chars for double where the toolchain's C++ library does not have it yet.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The libc++ of Debian's emscripten predates floating-point from_chars, which the shared
// code uses to read seconds. The web targets force-include this header; it adds the one
// overload the program needs (general format, the C locale that the program never
// changes) and nothing when the library has its own.
#pragma once

#include <charconv>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    // from_chars takes neither leading blanks, a plus sign nor hexadecimal; strtod would.
    std::string text(first, last);
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) {
        return {first, errc::invalid_argument};
    }
    text = text.substr(0, text.find_first_of("xX"));
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) {
        return {first, errc::invalid_argument};
    }
    // strtod reports ERANGE for a result below the normal range too; a subnormal number is
    // still the value written (as the library's own from_chars takes it), and only an
    // overflow or an underflow to zero is out of range.
    if (errno == ERANGE && (parsed == 0.0 || std::isinf(parsed))) {
        return {first + used, errc::result_out_of_range};
    }
    value = parsed;
    return {first + used, errc{}};
}

}  // namespace std
#endif
