#pragma once
// UTF-8 helpers for text fields and labels. Malformed bytes decode as
// U+FFFD one byte at a time, so any byte string can be shown and edited.

#include <cstddef>
#include <string>
#include <string_view>

namespace pw::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it.
char32_t DecodeNext(std::string_view text, std::size_t& pos);
void Append(std::string& out, char32_t codePoint);
std::size_t CodePointCount(std::string_view text);
// The byte offset where the code point ending at `pos` begins (0 at the start).
std::size_t PreviousBoundary(std::string_view text, std::size_t pos);
// The first `maxCodePoints` code points of `text`.
std::string_view Prefix(std::string_view text, std::size_t maxCodePoints);

}  // namespace pw::utf8
