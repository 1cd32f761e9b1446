#pragma once
// Text for a test parameter's printed value. The printed value becomes part
// of the test's name in CTest, which cannot hold control characters, square
// brackets, semicolons or '#': those are written as \xNN.

#include <cstdio>
#include <string>
#include <string_view>

namespace pwtest {

inline std::string Printable(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte >= 0x7f || ch == '[' || ch == ']' || ch == ';' || ch == '#' ||
            ch == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace pwtest
