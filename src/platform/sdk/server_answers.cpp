/*
 * Turns the server's JSON bodies into plain structs, or into nothing when a required part is
 * missing or malformed. Each public reader parses the body, looks up members with Field, and
 * passes them through Text, Id or Whole, which check type and range. Nothing is shared between
 * calls. Readers differ in strictness: a bad optional field sinks a whole board, while rank and
 * verdict answers simply leave theirs out.
 */
#include "platform/sdk/server_answers.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace pw {
namespace {

using nlohmann::json;

// Parses without exceptions escaping: a body that is not JSON is discarded.
std::optional<json> Parse(std::string_view body) {
    // The last argument turns exceptions off, so malformed input comes back as a discarded value,
    // which must be tested before use.
    json value = json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<std::string> Text(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& s = value.get_ref<const std::string&>();
    // Counted in bytes, and refused rather than cut: 512 bytes pass, 513 read as nothing.
    if (s.size() > kMaxAnswerText) return std::nullopt;
    return s;
}

// An id the server may send as a whole number or as a text.
std::optional<std::string> Id(const json& value) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values;
    // ids above the int64 maximum thus keep their digits.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    auto text = Text(value);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<std::int64_t> Whole(const json& value) {
    if (value.is_number_integer()) {
        // An unsigned value above the int64 maximum would turn negative in the cast below, so it
        // is refused.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole numbers sent as floats are taken; anything else is not a score.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        // The 9.0e15 bound lies under 2^53, where a double still holds each whole number exactly.
        // So 12.0 gives 12, while 12.5 gives nothing.
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// The pointer refers into `object` and is valid only while that value lives. A value that is not
// an object has no fields, so callers need no check of their own.
const json* Field(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::optional<BoardEntry> Entry(const json& item, int defaultRank) {
    if (!item.is_object()) return std::nullopt;
    BoardEntry entry;
    const json* name = Field(item, "name");
    const json* score = Field(item, "score");
    if (!name || !score) return std::nullopt;
    auto n = Text(*name);
    auto s = Whole(*score);
    if (!n || !s) return std::nullopt;
    entry.name = std::move(*n);
    entry.score = *s;
    entry.rank = defaultRank;
    if (const json* rank = Field(item, "rank")) {
        auto r = Whole(*rank);
        // A rank that is present must be usable: null, 0 or 2.5 fails the entry instead of falling
        // back to defaultRank, unlike a null "when" or "submission".
        if (!r || *r < 1 || *r > std::numeric_limits<int>::max()) return std::nullopt;
        entry.rank = static_cast<int>(*r);
    }
    if (const json* when = Field(item, "when"); when && !when->is_null()) {
        auto w = Text(*when);
        if (!w) return std::nullopt;
        entry.when = std::move(*w);
    }
    if (const json* submission = Field(item, "submission"); submission && !submission->is_null()) {
        auto id = Id(*submission);
        if (!id) return std::nullopt;
        entry.submission = std::move(*id);
    }
    return entry;
}

}  // namespace

std::optional<SessionAnswer> ReadSessionAnswer(std::string_view body) {
    const auto value = Parse(body);
    if (!value) return std::nullopt;
    const json* player = Field(*value, "player");
    const json* token = Field(*value, "token");
    if (!player || !token) return std::nullopt;
    auto id = Id(*player);
    auto secret = Text(*token);
    if (!id || !secret || secret->empty()) return std::nullopt;
    return SessionAnswer{std::move(*id), std::move(*secret)};
}

std::optional<std::string> ReadSubmissionAnswer(std::string_view body) {
    const auto value = Parse(body);
    if (!value) return std::nullopt;
    const json* id = Field(*value, "submission");
    return id ? Id(*id) : std::nullopt;
}

// One unreadable entry rejects the whole list, so a caller never gets a board with silent gaps.
std::optional<std::vector<BoardEntry>> ReadBoardAnswer(std::string_view body) {
    const auto value = Parse(body);
    if (!value) return std::nullopt;
    const json* list = value->is_array() ? &*value : Field(*value, "entries");
    if (!list || !list->is_array()) return std::nullopt;
    std::vector<BoardEntry> entries;
    for (const json& item : *list) {
        // Tested before the item is read, so whatever follows the hundredth entry is ignored, even
        // if malformed.
        if (entries.size() == kMaxBoardEntries) break;
        // The default rank is the position in the list: the third entry gets 3, whatever ranks the
        // first two carried.
        auto entry = Entry(item, static_cast<int>(entries.size()) + 1);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<BoardEntry> ReadRankAnswer(std::string_view body) {
    const auto value = Parse(body);
    if (!value || !value->is_object()) return std::nullopt;
    const json* rank = Field(*value, "rank");
    const json* score = Field(*value, "score");
    if (!rank || !score) return std::nullopt;
    auto r = Whole(*rank);
    auto s = Whole(*score);
    if (!r || !s || *r < 1 || *r > std::numeric_limits<int>::max()) return std::nullopt;
    BoardEntry mine;
    mine.rank = static_cast<int>(*r);
    mine.score = *s;
    if (const json* name = Field(*value, "name")) {
        // Name and time are extras here: one that is not a text, or is too long, stays at its
        // default and the rank still counts.
        if (auto n = Text(*name)) mine.name = std::move(*n);
    }
    if (const json* when = Field(*value, "when")) {
        if (auto w = Text(*when)) mine.when = std::move(*w);
    }
    return mine;
}

std::optional<VerdictAnswer> ReadVerdictAnswer(std::string_view body) {
    const auto value = Parse(body);
    if (!value) return std::nullopt;
    const json* state = Field(*value, "state");
    if (!state) return std::nullopt;
    auto text = Text(*state);
    if (!text || (*text != "pending" && *text != "accepted" && *text != "refused"))
        return std::nullopt;
    VerdictAnswer verdict;
    verdict.state = *text;
    if (const json* reason = Field(*value, "reason")) {
        // An unusable reason leaves the field empty and the verdict stands.
        if (auto why = Text(*reason)) verdict.reason = *why;
    }
    return verdict;
}

std::string ReadErrorAnswer(std::string_view body) {
    const auto value = Parse(body);
    if (!value) return {};
    const json* error = Field(*value, "error");
    if (!error) return {};
    return Text(*error).value_or(std::string());
}

}  // namespace pw
