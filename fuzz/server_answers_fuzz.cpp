// The readers of the online-services server's answers on arbitrary bytes:
// no crash, and whatever is read keeps its bounds (texts, entry counts,
// ranks of at least 1).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sdk/server_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto session = pw::ReadSessionAnswer(body)) {
        if (session->token.empty() || session->token.size() > pw::kMaxAnswerText) std::abort();
        if (session->player.empty()) std::abort();
    }
    if (auto board = pw::ReadBoardAnswer(body)) {
        if (board->size() > pw::kMaxBoardEntries) std::abort();
        for (const auto& entry : *board) {
            if (entry.rank < 1 || entry.name.size() > pw::kMaxAnswerText) std::abort();
        }
    }
    if (auto mine = pw::ReadRankAnswer(body)) {
        if (mine->rank < 1) std::abort();
    }
    (void)pw::ReadSubmissionAnswer(body);
    if (pw::ReadErrorAnswer(body).size() > pw::kMaxAnswerText) std::abort();
    return 0;
}
