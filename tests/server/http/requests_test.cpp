// Request bodies read into their structs; the refusals go through the
// endpoints' table (tests/server/http/api_test.cpp), these are the parser's
// own edges.

#include <gtest/gtest.h>

#include "server/http/requests.hpp"

namespace {

using namespace pw::server;

// Calls the request parsers directly with short literal bodies, without a server. A parser returns
// a value when the body is good, or leaves it empty and explains itself in error; the tests check
// the fields of the one and a few words of the other.
TEST(Requests, NamesMustBePrintableUtf8) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The refused rows are of two kinds: control characters in well-formed text, and byte
    // sequences that UTF-8 does not allow.
    const Case cases[] = {
        {"Ann Lee", true},
        {"Zo\xc3\xab", true},        // ë
        {"\xe2\x82\xac", true},      // €
        {"\xf0\x9f\x8e\xaf", true},  // a four-byte character
        {"tab\there", false},
        {"\x7f", false},
        {"\xc2\x85", false},          // a C1 control
        {"\xc0\xaf", false},          // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xe2\x82", false},          // cut short
        {"\xff", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPrintableUtf8(c.text), c.ok) << c.text;
}

TEST(Requests, ScoreReadsItsFields) {
    // In a raw string the \n reaches the parser as a JSON escape, and the parsed replay holds a
    // real newline.
    const auto parsed = ParseScoreRequest(
        R"({"leaderboard": "pellwick_distance", "score": 42, "replay": "run version 1\n"})", 100);
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(parsed.value->leaderboard, "pellwick_distance");
    EXPECT_EQ(parsed.value->score, 42);
    EXPECT_EQ(parsed.value->replay, "run version 1\n");

    // Zero is a valid score, and a missing replay is no error at this stage; the endpoint refuses
    // it later for boards that need one.
    const auto noReplay = ParseScoreRequest(R"({"leaderboard": "b", "score": 0})", 100);
    ASSERT_TRUE(noReplay.value) << noReplay.error;
    EXPECT_FALSE(noReplay.value->replay);
}

TEST(Requests, ScoreEdges) {
    struct Case {
        const char* body;
        const char* error;
    };
    // 9223372036854775808 is one more than a signed 64-bit integer can hold. 1e3 equals 1000, but
    // the exponent makes it a floating-point number in JSON terms here. A null field counts as
    // missing.
    const Case cases[] = {
        {R"({"leaderboard": "b", "score": 9223372036854775808})", "out of range"},
        {R"({"leaderboard": "b", "score": 1e3})", "integer"},
        {R"({"leaderboard": "b", "score": "12"})", "integer"},
        {R"({"leaderboard": "B", "score": 1})", "identifier"},
        {R"({"leaderboard": 7, "score": 1})", "string"},
        {R"({"leaderboard": "b", "score": 1, "replay": "a\u0000b"})", "text"},
        {R"({"leaderboard": "b", "score": 1, "replay": ""})", "empty"},
        {R"({"leaderboard": "b", "score": 1, "replay": 5})", "string"},
        {R"({"leaderboard": null, "score": 1})", "missing"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseScoreRequest(c.body, 100);
        EXPECT_FALSE(parsed.value) << c.body;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.body << ": " << parsed.error;
    }
}

TEST(Requests, AchievementProgressIsZeroToHundred) {
    // Both ends belong to the range, and an integer is taken as well as a fraction.
    EXPECT_TRUE(ParseAchievementRequest(R"({"achievement": "a", "progress": 0})").value);
    EXPECT_TRUE(ParseAchievementRequest(R"({"achievement": "a", "progress": 100.0})").value);
    EXPECT_FALSE(ParseAchievementRequest(R"({"achievement": "a", "progress": -0.5})").value);
    EXPECT_FALSE(ParseAchievementRequest(R"({"achievement": "a", "progress": 100.5})").value);
    // A boolean must not pass as the number 1.
    EXPECT_FALSE(ParseAchievementRequest(R"({"achievement": "a", "progress": true})").value);
}

}  // namespace
