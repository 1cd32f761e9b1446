// Decoding, counting and stepping back through UTF-8, malformed bytes included.

#include <gtest/gtest.h>

#include "platform/ui/utf8.hpp"

namespace {

using pw::utf8::kReplacement;

struct DecodeCase {
    const char* name;
    // Built from a C string literal, so a zero byte in a case would cut the input short there.
    std::string bytes;
    std::u32string codePoints;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesEachCodePointAndReencodesValidOnes) {
    const DecodeCase& c = GetParam();
    std::u32string decoded;
    std::string reencoded;
    // No increment here: DecodeNext moves pos on itself, and must do so on malformed bytes too or
    // the loop would never end.
    for (std::size_t pos = 0; pos < c.bytes.size();) {
        decoded.push_back(pw::utf8::DecodeNext(c.bytes, pos));
        pw::utf8::Append(reencoded, decoded.back());
    }
    EXPECT_EQ(decoded, c.codePoints);
    EXPECT_EQ(pw::utf8::CodePointCount(c.bytes), c.codePoints.size());
    // A malformed byte decodes to kReplacement, whose encoding differs from that byte, so only
    // cases without one can round-trip.
    if (c.codePoints.find(kReplacement) == std::u32string::npos) {
        EXPECT_EQ(reencoded, c.bytes);
    }
}

// Malformed input yields one kReplacement per byte: the cut-short E2 9C gives two, the surrogate
// ED A0 80 three. The lone 80 is a separate literal from "a" because a hex escape would take the a
// as another digit. Case names become test names, so keep them unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"Ascii", "ab", U"ab"},
                      DecodeCase{"TwoBytes", "\xC3\xAB", U"\u00EB"},
                      DecodeCase{"ThreeBytes", "\xE2\x9C\x93", U"\u2713"},
                      DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      DecodeCase{"LoneContinuation",
                                 "\x80"
                                 "a",
                                 {kReplacement, U'a'}},
                      DecodeCase{"CutShort", "a\xE2\x9C", {U'a', kReplacement, kReplacement}},
                      DecodeCase{"Overlong", "\xC0\xAF", {kReplacement, kReplacement}},
                      DecodeCase{
                          "Surrogate", "\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, PreviousBoundaryStepsBackOneCodePoint) {
    // Characters start at bytes 0, 1 and 3, and the size is 7.
    const std::string s = "a\xC3\xAB\xF0\x9F\x98\x80";  // a, ë, 😀
    EXPECT_EQ(pw::utf8::PreviousBoundary(s, s.size()), 3u);
    EXPECT_EQ(pw::utf8::PreviousBoundary(s, 3), 1u);
    EXPECT_EQ(pw::utf8::PreviousBoundary(s, 1), 0u);
    // The start of the string has nothing before it, so the offset stays 0.
    EXPECT_EQ(pw::utf8::PreviousBoundary(s, 0), 0u);
    // A stray continuation byte is a character of its own.
    EXPECT_EQ(pw::utf8::PreviousBoundary("ab\x80", 3), 2u);
}

TEST(Utf8, PrefixKeepsWholeCodePoints) {
    // The limit counts code points, not bytes: 2 keeps four of the six bytes.
    EXPECT_EQ(pw::utf8::Prefix("\xC3\xAB\xC3\xAB\xC3\xAB", 2), "\xC3\xAB\xC3\xAB");
    EXPECT_EQ(pw::utf8::Prefix("ab", 5), "ab");
}

}  // namespace
