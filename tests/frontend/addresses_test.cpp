/*
 * Checks which addresses the front end agrees to open and the exact text it passes on for them.
 * One table pairs each input with its encoded form or a refusal. The second test sends the rating
 * address through the same function, so the store link and the store page address have to stay in
 * step.
 */
#include "frontend/addresses.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Addresses, OnlyWebMailAndStoreAddressesPassAndGoOutEncoded) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused
    };
    // Encoding works per byte and leaves existing escapes alone: the two bytes c3 a9 become
    // %C3%A9, while %20 stays %20 and does not turn into %2520. A store link needs a non-empty id,
    // and its scheme matches in capitals too.
    const Case cases[] = {
        {"https://example.org/x?a=1&b=2#top", "https://example.org/x?a=1&b=2#top"},
        {"http://example.org/a b", "http://example.org/a%20b"},
        {"https://example.org/\"q\"'<>`\\", "https://example.org/%22q%22%27%3C%3E%60%5C"},
        {"https://example.org/\n\x01", "https://example.org/%0A%01"},
        {"https://example.org/caf\xc3\xa9", "https://example.org/caf%C3%A9"},
        {"https://example.org/already%20done", "https://example.org/already%20done"},
        {"mailto:me@example.org", "mailto:me@example.org"},
        {"market://details?id=io.pellwick.game",
         "https://play.google.com/store/apps/details?id=io.pellwick.game"},
        {"MARKET://details?id=a b", "https://play.google.com/store/apps/details?id=a%20b"},
        {"market://search?q=x", nullptr},
        {"market://details?id=", nullptr},
        {"https://", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"xdg-open https://x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto out = frontend::OpenableAddress(c.in);
        if (c.out) {
            ASSERT_TRUE(out.has_value()) << c.in;
            EXPECT_EQ(*out, c.out);
        } else {
            EXPECT_FALSE(out.has_value()) << c.in << " -> " << out.value_or("");
        }
    }
}

TEST(Addresses, RatingOpensThisGamesStorePage) {
    EXPECT_EQ(frontend::RateAddress(), "market://details?id=io.pellwick.game");
    EXPECT_EQ(frontend::OpenableAddress(frontend::RateAddress()), frontend::StorePageAddress());
}

}  // namespace
