// The editor curve: straight lines between keys, held past either end, zero
// with no keys, whatever order the keys were given in.

#include "platform/core/animation_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pw::AnimationCurve;

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by name and time
// instead of as raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.name << " at " << c.time;
}

class AnimationCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveTest, EvaluatesLinearlyBetweenKeysAndHoldsAtTheEnds) {
    const CurveCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.expected);
}

// Sorted, the keys run (0, 0), (2, 10), (3, 4). Time 0.5 is a quarter of the way up the first
// segment, giving 2.5; time 2.5 is halfway down the second, giving 7.
const AnimationCurve kRamp({{2.0f, 10.0f}, {0.0f, 0.0f}, {3.0f, 4.0f}});  // given out of order

// The case names become test name suffixes, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Curves, AnimationCurveTest,
    ::testing::Values(CurveCase{"empty_reads_zero", AnimationCurve{}, 5.0f, 0.0f},
                      CurveCase{"one_key_everywhere", AnimationCurve::Constant(3.0f), -4.0f, 3.0f},
                      CurveCase{"before_first_key", kRamp, -1.0f, 0.0f},
                      CurveCase{"on_a_key", kRamp, 2.0f, 10.0f},
                      CurveCase{"rising_segment", kRamp, 0.5f, 2.5f},
                      CurveCase{"falling_segment", kRamp, 2.5f, 7.0f},
                      CurveCase{"after_last_key", kRamp, 9.0f, 4.0f},
                      CurveCase{"not_a_number_reads_the_start", kRamp, std::nanf(""), 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurve, AddedKeysJoinInTimeOrder) {
    AnimationCurve curve;
    // The later key goes in first, so plain appending would leave time 1 at the front and fail
    // below.
    curve.AddKey(1.0f, 2.0f);
    curve.AddKey(0.0f, 0.0f);
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.keys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
}

}  // namespace
