/*
 * Decodes one code point at a time and encodes those it keeps again, so the cut never splits a
 * character.
 */
#include "platform/ui/outside_text.hpp"

#include "platform/ui/utf8.hpp"

namespace pw {
namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string CleanOutsideText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t kept = 0;
    std::size_t pos = 0;
    while (pos < text.size() && kept < maxCharacters) {
        const char32_t c = utf8::DecodeNext(text, pos);
        // Skipped characters do not count: "a", a line break and "bc" capped at 2 give "ab".
        if (IsControl(c)) continue;
        utf8::Append(out, c);
        ++kept;
    }
    return out;
}

}  // namespace pw
