#pragma once
// Reads the online-services server's JSON answers. Every reader takes any
// bytes: a body that is not JSON, of the wrong shape, too deep or with
// values out of range reads as nothing (std::nullopt), never as a crash.
// Texts are kept as the server sent them (bounded in length); they are
// outside text, to be cleaned before they are shown.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/game_services.hpp"

namespace pw {

// The longest text kept from an answer (a name, a token, a time).
inline constexpr std::size_t kMaxAnswerText = 512;
// The most board entries read from one answer.
inline constexpr std::size_t kMaxBoardEntries = 100;

struct SessionAnswer {
    std::string player;  // a number or a text in the answer
    std::string token;
};

// {"player": ID, "token": "..."}
std::optional<SessionAnswer> ReadSessionAnswer(std::string_view body);
// {"submission": ID}
std::optional<std::string> ReadSubmissionAnswer(std::string_view body);
// {"entries": [{"name", "score", "when", "rank"?, "submission"?}, ...]}, or
// the list alone; ranks left out count from 1 in the order given.
std::optional<std::vector<BoardEntry>> ReadBoardAnswer(std::string_view body);
// {"rank": N, "score": N, ...}; a rank of null (no score yet) reads as nothing.
std::optional<BoardEntry> ReadRankAnswer(std::string_view body);
// {"state": "pending" | "accepted" | "refused", "reason"?: ...}: a
// submission's verdict; anything else (another state too) reads as nothing.
struct VerdictAnswer {
    std::string state;
    std::string reason;  // for a refusal; may be empty
};
std::optional<VerdictAnswer> ReadVerdictAnswer(std::string_view body);
// The "error" text of a refusal; empty when the body has none.
std::string ReadErrorAnswer(std::string_view body);

}  // namespace pw
