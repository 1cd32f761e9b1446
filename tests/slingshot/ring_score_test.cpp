// A scoring ring's name is its score only when the whole name is a decimal
// integer; anything with junk around the digits is not a ring.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "slingshot/arrow.hpp"

namespace {

TEST(RingScore, WholeNameIsTheNumberOrNothing) {
    const struct {
        std::string_view name;
        std::optional<int> score;
    } cases[] = {
        {"10", 10},
        {"1", 1},
        {"07", 7},
        {"10x", std::nullopt},
        {"5 ", std::nullopt},
        {" 5", std::nullopt},
        {"5.0", std::nullopt},
        {"+5", std::nullopt},
        {"0x5", std::nullopt},
        {"", std::nullopt},
        {"Ring", std::nullopt},
        {"99999999999", std::nullopt},  // past the int range
        {std::string_view("5\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(Arrow::RingScore(c.name), c.score);
    }
}

}  // namespace
