/*
 * Converts between UTF-8 bytes and code points. DecodeNext holds the validation rules, and
 * counting, stepping back and cutting a prefix all go through it, so they agree on where a
 * character ends, even in malformed text. Append is the encoding direction.
 */
#include "platform/ui/utf8.hpp"

namespace pw::utf8 {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// Needs `pos` below the text's size. Each call moves `pos` by at least one byte, which is what
// ends the loops below. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
char32_t DecodeNext(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this length, so C0 80, which decodes to 0, is
        // refused as overlong.
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A sequence cut off by the end of the text costs one byte, like other malformed input.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

// Unencodable values are written as U+FFFD. U+20AC takes the three-byte branch and becomes E2 82
// AC.
void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        DecodeNext(text, pos);
    return count;
}

std::size_t PreviousBoundary(std::string_view text, std::size_t pos) {
    if (pos == 0) return 0;
    if (pos > text.size()) pos = text.size();
    // Step back over at most three continuation bytes, then check that the
    // lead there really spans up to `pos`; otherwise the last byte stands alone.
    std::size_t start = pos - 1;
    for (int i = 0; i < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start]));
         ++i)
        --start;
    // For 61 C3 A9 and `pos` 3, `start` is 1 and decoding ends at 3, so 1 is returned. For 61 80
    // and `pos` 2, decoding from 0 ends at 1, so the stray byte's own offset 1 is returned.
    std::size_t probe = start;
    DecodeNext(text, probe);
    return probe == pos ? start : pos - 1;
}

// The result views the caller's bytes, so it lives no longer than they do.
std::string_view Prefix(std::string_view text, std::size_t maxCodePoints) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < maxCodePoints && pos < text.size(); ++n)
        DecodeNext(text, pos);
    return text.substr(0, pos);
}

}  // namespace pw::utf8
