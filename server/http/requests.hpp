#pragma once
// The bodies the server accepts, read from JSON into plain structs. A body
// that is not what the route asks for gives an error that says what was
// wrong (in words for the player's program, never the parser's internals).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw::server {

// Bodies other than a score's (which carries a replay) are small.
inline constexpr std::size_t kMaxSmallBody = 4096;
// A player's name on the boards, in bytes of UTF-8.
inline constexpr std::size_t kMaxNameBytes = 32;
inline constexpr std::size_t kMaxIdBytes = 64;

struct SessionRequest {
    std::string name;
};

struct ScoreRequest {
    std::string leaderboard;
    std::int64_t score = 0;
    std::optional<std::string> replay;
};

struct AchievementRequest {
    std::string achievement;
    double progress = 0;  // 0 to 100
};

template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string error;  // set when there is no value
};

Parsed<SessionRequest> ParseSessionRequest(std::string_view body);
// `maxReplay` caps the replay's length in bytes.
Parsed<ScoreRequest> ParseScoreRequest(std::string_view body, std::size_t maxReplay);
Parsed<AchievementRequest> ParseAchievementRequest(std::string_view body);

// Whether `text` is well-formed UTF-8 without control characters.
bool IsPrintableUtf8(std::string_view text);

}  // namespace pw::server
