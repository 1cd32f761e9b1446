// The server's request bodies on arbitrary bytes: no crash, and whatever a
// parser accepts keeps the promises the routes rely on (an identifier of
// the allowed characters, a score that is not negative, a replay within
// its cap and free of zero bytes, a printable name within its length).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/http/requests.hpp"

namespace {

constexpr std::size_t kReplayCap = 4096;

bool IsIdentifier(std::string_view id) {
    if (id.empty() || id.size() > pw::server::kMaxIdBytes) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pw::server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const auto session = ParseSessionRequest(body);
    if (session.value) {
        const std::string& name = session.value->name;
        if (name.empty() || name.size() > kMaxNameBytes || !IsPrintableUtf8(name)) std::abort();
    } else if (session.error.empty()) {
        std::abort();
    }

    const auto score = ParseScoreRequest(body, kReplayCap);
    if (score.value) {
        if (!IsIdentifier(score.value->leaderboard) || score.value->score < 0) std::abort();
        if (const auto& replay = score.value->replay;
            replay && (replay->empty() || replay->size() > kReplayCap ||
                       replay->find('\0') != std::string::npos))
            std::abort();
    } else if (score.error.empty()) {
        std::abort();
    }

    const auto achievement = ParseAchievementRequest(body);
    if (achievement.value) {
        const double progress = achievement.value->progress;
        if (!IsIdentifier(achievement.value->achievement) || !std::isfinite(progress) ||
            progress < 0 || progress > 100)
            std::abort();
    } else if (achievement.error.empty()) {
        std::abort();
    }
    return 0;
}
