// Session tokens: what is sent, what is stored, and how a header is read.

#include <gtest/gtest.h>

#include <string>

#include "server/auth/token.hpp"

namespace {

using pw::server::BearerToken;
using pw::server::HashToken;
using pw::server::NewToken;
using pw::server::SameHash;
using pw::server::TokenHash;

// Checks the token functions as one chain: a new token's text hashes back to the hash made with
// it, that hash covers the decoded bytes and not the hex characters, and two hashes are compared
// with SameHash. Reading a token out of a header is tested apart from hashing. The tests share no
// state, and a refusal shows as an empty result.
std::string Hex(const TokenHash& hash) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const auto b : hash) {
        // High half first, as sha256sum prints it: byte 0x7a gives "7", then "a".
        text += digits[b >> 4];
        text += digits[b & 0xf];
    }
    return text;
}

TEST(Token, IsSixtyFourHexDigitsStoredAsTheHashOfItsBytes) {
    const auto first = NewToken();
    const auto second = NewToken();
    EXPECT_EQ(first.text.size(), 64u);
    EXPECT_EQ(first.text.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first.text, second.text);
    const auto again = HashToken(first.text);
    ASSERT_TRUE(again);
    EXPECT_TRUE(SameHash(*again, first.hash));
    EXPECT_FALSE(SameHash(*again, second.hash));
}

TEST(Token, HashIsSha256OfTheDecodedBytes) {
    // SHA-256 of 32 zero bytes, computed with sha256sum.
    const auto hash = HashToken(std::string(64, '0'));
    ASSERT_TRUE(hash);
    EXPECT_EQ(Hex(*hash), "66687aadf862bd776c8fc18b8e9f8e20089714856ee233b3902a591d0d5f2925");
}

TEST(Token, TextThatIsNotSixtyFourHexDigitsHasNoHash) {
    EXPECT_FALSE(HashToken(std::string(63, 'a')));
    EXPECT_FALSE(HashToken(std::string(65, 'a')));
    // The right length with one bad digit, so the length check alone cannot refuse it.
    EXPECT_FALSE(HashToken(std::string(63, 'a') + "g"));
    EXPECT_FALSE(HashToken(""));
}

TEST(Token, HashesDifferingInOneByteAreNotTheSame) {
    TokenHash a{};
    TokenHash b{};
    // Only the last byte differs, so a comparison that stops short would fail here.
    b.back() = 1;
    EXPECT_FALSE(SameHash(a, b));
    EXPECT_TRUE(SameHash(a, a));
}

TEST(Token, BearerHeader) {
    struct Case {
        const char* header;
        const char* token;  // null: no token
    };
    // The scheme matches in either case shown and spaces around the token are dropped, but a space
    // must separate the two.
    const Case cases[] = {
        {"Bearer abc", "abc"},  {"bearer abc", "abc"}, {"Bearer  abc ", "abc"},
        {"Bearer ", nullptr},   {"Bearer", nullptr},   {"Basic abc", nullptr},
        {"Bearerabc", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto token = BearerToken(c.header);
        if (c.token) {
            ASSERT_TRUE(token) << c.header;
            EXPECT_EQ(*token, c.token) << c.header;
        } else {
            EXPECT_FALSE(token) << c.header;
        }
    }
}

}  // namespace
