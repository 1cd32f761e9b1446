/*
 * Checks the rule that maps a mode and level to the slingshot they ask for, and the coin sum that
 * is held between 0 and 2147483647.
 */
#include "frontend/slingshot_rules.hpp"

#include <gtest/gtest.h>

#include "frontend/coins.hpp"

namespace {

using frontend::RequiredSlingshot;

TEST(SlingshotRules, EachPartOfTheGameAsksForItsSlingshot) {
    struct Case {
        int mode, level, required;  // 0: nothing asked
    };
    // In mode 1 the level decides: 1 to 7 ask for slingshot 1, 8 to 14 for 2, 15 to 20 for 3, and
    // levels outside that range for none.
    const Case cases[] = {
        {1, 1, 1},  {1, 7, 1},  {1, 8, 2}, {1, 14, 2}, {1, 15, 3}, {1, 20, 3}, {1, 0, 0},
        {1, 21, 0}, {1, -3, 0}, {2, 0, 2}, {2, 15, 2}, {3, 1, 3},  {0, 5, 0},  {4, 5, 0},
    };
    for (const Case& c : cases) {
        const auto r = RequiredSlingshot(c.mode, c.level);
        EXPECT_EQ(r ? r->slingshot : 0, c.required) << "mode " << c.mode << " level " << c.level;
    }
    EXPECT_STREQ(RequiredSlingshot(2, 1)->message, RequiredSlingshot(1, 8)->message);
    EXPECT_STREQ(RequiredSlingshot(3, 1)->message,
                 "Please Go To Store And Choose The Third Slingshot To Continue.");
}

// 2147483600 + 100 would pass the largest int by 53.
TEST(Coins, SumsStopAtTheEndsInsteadOfWrapping) {
    EXPECT_EQ(frontend::AddCoins(2147483600, 100), 2147483647);
    EXPECT_EQ(frontend::AddCoins(2147483647, 2147483647), 2147483647);
    EXPECT_EQ(frontend::AddCoins(50, -600), 0);
    EXPECT_EQ(frontend::AddCoins(650, -600), 50);
}

}  // namespace
