// Reading the server's answers: the shapes the interface gives are taken,
// and every other shape reads as nothing rather than as a half-read value.

#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/server_answers.hpp"

namespace {

// A player id may be a whole number, negative ones included, or a non-empty text, and comes back
// as text either way: 12 reads as "12". The token has to be a non-empty text, so the number 5 is
// refused. Fields the reader does not know, such as "extra", do no harm.
TEST(ServerAnswers, ASessionNeedsAPlayerAndATokenOfTheRightKinds) {
    struct Case {
        const char* body;
        bool taken;
        const char* player;
    };
    const Case cases[] = {
        {R"({"player": 12, "token": "t"})", true, "12"},
        {R"({"player": "p-9", "token": "t", "extra": [1]})", true, "p-9"},
        {R"({"player": -3, "token": "t"})", true, "-3"},
        {R"({"player": 12})", false, ""},
        {R"({"token": "t"})", false, ""},
        {R"({"player": 12, "token": ""})", false, ""},
        {R"({"player": 12, "token": 5})", false, ""},
        {R"({"player": 1.5, "token": "t"})", false, ""},
        {R"({"player": "", "token": "t"})", false, ""},
        {R"({"player": null, "token": "t"})", false, ""},
        {R"([{"player": 12, "token": "t"}])", false, ""},
        {R"({"player": 12, "token": "t")", false, ""},
        {"", false, ""},
        {"\xff\xfe", false, ""},
    };
    // A mismatch ends the whole test here, since the session is dereferenced next; the trace names
    // the body that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto session = pw::ReadSessionAnswer(c.body);
        ASSERT_EQ(session.has_value(), c.taken);
        if (c.taken) {
            EXPECT_EQ(session->player, c.player);
        }
    }
    // One character more than kMaxAnswerText, in a body that is otherwise well formed, so only the
    // length can be the reason for refusal.
    const std::string longToken =
        R"({"player": 1, "token": ")" + std::string(pw::kMaxAnswerText + 1, 'x') + R"("})";
    EXPECT_FALSE(pw::ReadSessionAnswer(longToken)) << "a text past the bound is not cut short";
}

TEST(ServerAnswers, ABoardReadsItsEntriesWithRanksCountedWhereLeftOut) {
    // The three entries differ on purpose: a numeric id that must read as the text "8", a whole
    // score written as 200.0 beside a null "when", and a rank of its own.
    const auto entries = pw::ReadBoardAnswer(
        R"({"entries": [{"name": "Ann", "score": 300, "when": "2027-01-02", "submission": 8},
                        {"name": "Bo", "score": 200.0, "when": null},
                        {"name": "Cy", "score": 100, "rank": 7, "submission": "s-1"}]})");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].rank, 1);
    EXPECT_EQ((*entries)[0].submission, "8");
    EXPECT_EQ((*entries)[0].when, "2027-01-02");
    // With no rank given, the place in the list counts from 1, so index 1 gives 2. The third entry
    // keeps its 7 instead of becoming 3.
    EXPECT_EQ((*entries)[1].rank, 2);
    EXPECT_EQ((*entries)[1].score, 200);
    EXPECT_EQ((*entries)[2].rank, 7);
    EXPECT_EQ((*entries)[2].submission, "s-1");

    // A list without the "entries" object around it is taken too.
    const auto bare = pw::ReadBoardAnswer(R"([{"name": "Ann", "score": 1}])");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->size(), 1u);
    // An empty board is a successful read with no entries, unlike the refused bodies below, which
    // give no value at all.
    EXPECT_TRUE(pw::ReadBoardAnswer(R"({"entries": []})")->empty());

    // One bad entry refuses the whole board. Among the numbers, 18446744073709551615 is 2^64 - 1,
    // past a signed 64-bit integer, and the rank 3000000000 is past a signed 32-bit one
    // (2147483647).
    const char* refused[] = {
        R"({"entries": {}})",
        R"({"rows": []})",
        R"({"entries": [{"name": "Ann"}]})",
        R"({"entries": [{"score": 1}]})",
        R"({"entries": [{"name": "Ann", "score": "1"}]})",
        R"({"entries": [{"name": "Ann", "score": 1.5}]})",
        R"({"entries": [{"name": "Ann", "score": 1e300}]})",
        R"({"entries": [{"name": "Ann", "score": 18446744073709551615}]})",
        R"({"entries": [{"name": "Ann", "score": 1, "rank": 0}]})",
        R"({"entries": [{"name": "Ann", "score": 1, "rank": 3000000000}]})",
        R"({"entries": [{"name": "Ann", "score": 1, "when": 5}]})",
        R"({"entries": [7]})",
    };
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(pw::ReadBoardAnswer(body));
    }

    // Five entries more than the bound, with a comma before each but the first. Surplus entries
    // are cut off and the rest kept, whereas a text that is too long is refused.
    std::string many = R"({"entries": [)";
    for (std::size_t i = 0; i < pw::kMaxBoardEntries + 5; ++i)
        many += std::string(i ? "," : "") + R"({"name": "n", "score": 1})";
    many += "]}";
    EXPECT_EQ(pw::ReadBoardAnswer(many)->size(), pw::kMaxBoardEntries);
}

TEST(ServerAnswers, TheOwnRankSubmissionAndErrorReadTheirFields) {
    const auto mine = pw::ReadRankAnswer(R"({"rank": 4, "score": 90})");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->rank, 4);
    EXPECT_EQ(mine->score, 90);
    EXPECT_FALSE(pw::ReadRankAnswer(R"({"rank": null, "score": null})")) << "no score yet";
    // Ranks start at 1, so 0 is refused even beside a valid score.
    EXPECT_FALSE(pw::ReadRankAnswer(R"({"rank": 0, "score": 5})"));
    EXPECT_FALSE(pw::ReadRankAnswer(R"({"score": 5})"));

    // As with the player id, a number or a text is taken and handed on as text.
    EXPECT_EQ(pw::ReadSubmissionAnswer(R"({"submission": 41})"), "41");
    EXPECT_EQ(pw::ReadSubmissionAnswer(R"({"submission": "a1"})"), "a1");
    EXPECT_FALSE(pw::ReadSubmissionAnswer(R"({"submission": [41]})"));
    EXPECT_FALSE(pw::ReadSubmissionAnswer("202 Accepted"));

    // A verdict as GET /v1/submissions/ID answers it; any other state is none.
    const auto refused = pw::ReadVerdictAnswer(
        R"({"submission": 3, "state": "refused", "reason": "the run stops before its match ends"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->state, "refused");
    EXPECT_EQ(refused->reason, "the run stops before its match ends");
    const auto accepted = pw::ReadVerdictAnswer(R"({"state": "accepted", "reason": 7})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->reason, "") << "a reason that is no text is left out";
    // Pending counts as a readable verdict, and the reason may be missing.
    EXPECT_TRUE(pw::ReadVerdictAnswer(R"({"state": "pending"})"));
    EXPECT_FALSE(pw::ReadVerdictAnswer(R"({"state": "verified"})"));
    EXPECT_FALSE(pw::ReadVerdictAnswer(R"({"state": 1})"));
    EXPECT_FALSE(pw::ReadVerdictAnswer(R"(["accepted"])"));

    // This reader gives an empty text when there is no usable message, also for a body that is not
    // JSON.
    EXPECT_EQ(pw::ReadErrorAnswer(R"({"error": "bad token"})"), "bad token");
    EXPECT_EQ(pw::ReadErrorAnswer(R"({"error": 5})"), "");
    EXPECT_EQ(pw::ReadErrorAnswer("Internal Server Error"), "");
}

}  // namespace
