/*
 * Turns request bodies into typed structs. Each parser checks the body's size first, then that it
 * is a JSON object, then its fields one at a time, and stops at the first fault with a message for
 * the client. The helpers report failure through their return value and write the message to
 * `error`, which the parser hands on. The checks here concern form alone: whether a board or an
 * achievement exists is not asked.
 */
#include "server/http/requests.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace pw::server {

namespace {

using Json = nlohmann::json;

// The body as a JSON object, or why not.
std::optional<Json> ObjectBody(std::string_view body, std::string* error) {
    // With exceptions off, a syntax error yields a discarded value, which must be tested before
    // any other use.
    Json json = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        *error = "the body is not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        *error = "the body must be a JSON object";
        return std::nullopt;
    }
    return json;
}

// Treats an explicit null like an absent field. The pointer leads into `object`, so it is good
// only while that object lives.
const Json* Field(const Json& object, const char* name, std::string* error) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        *error = std::string("missing field \"") + name + "\"";
        return nullptr;
    }
    return &*it;
}

// An identifier: 1..kMaxIdBytes of lower-case letters, digits and '_'.
bool ReadId(const Json& object, const char* name, std::string* out, std::string* error) {
    const Json* field = Field(object, name, error);
    if (!field) return false;
    if (!field->is_string()) {
        *error = std::string("field \"") + name + "\" must be a string";
        return false;
    }
    const auto& text = field->get_ref<const std::string&>();
    // The size is in bytes, which equals the count of characters here, as the loop lets only ASCII
    // through.
    bool valid = !text.empty() && text.size() <= kMaxIdBytes;
    for (const char c : text)
        valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!valid) {
        *error = std::string("field \"") + name + "\" is not a valid identifier";
        return false;
    }
    *out = text;
    return true;
}

}  // namespace

// Decodes the text one character at a time and refuses the first bad one. Empty text passes, so a
// caller that needs content must check for it separately.
bool IsPrintableUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused before its continuation bytes are
        // read.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: for C3 A9 the code starts as 3 and becomes 3
            // << 6 | 0x29 = 0xE9.
            code = code << 6 | (next & 0x3f);
        }
        // Overlong forms, surrogates, beyond Unicode, and C1 controls.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the sequence's length. C0 AF decodes to 0x2F, below the 0x80 that
        // two bytes must reach, so a second spelling of "/" is refused.
        if (code < kLeast[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
            (code >= 0x80 && code < 0xa0))
            return false;
        i += length;
    }
    return true;
}

Parsed<SessionRequest> ParseSessionRequest(std::string_view body) {
    std::string error;
    // Checked before parsing, so an oversized body costs no JSON work.
    if (body.size() > kMaxSmallBody) return {std::nullopt, "the body is too large"};
    const auto json = ObjectBody(body, &error);
    if (!json) return {std::nullopt, error};
    const Json* name = Field(*json, "name", &error);
    if (!name) return {std::nullopt, error};
    if (!name->is_string()) return {std::nullopt, "field \"name\" must be a string"};
    const auto& text = name->get_ref<const std::string&>();
    if (text.empty() || text.find_first_not_of(' ') == std::string::npos)
        return {std::nullopt, "field \"name\" is empty"};
    // Counts bytes, not characters: sixteen two-byte letters fill the 32 bytes.
    if (text.size() > kMaxNameBytes)
        return {std::nullopt,
                "field \"name\" is longer than " + std::to_string(kMaxNameBytes) + " bytes"};
    if (!IsPrintableUtf8(text))
        return {std::nullopt, "field \"name\" must be printable UTF-8 text"};
    // The name is kept as sent: spaces at its ends are not trimmed.
    return {SessionRequest{text}, ""};
}

Parsed<ScoreRequest> ParseScoreRequest(std::string_view body, std::size_t maxReplay) {
    std::string error;
    // The replay's allowance plus a small body's leaves room for the other fields and the JSON
    // around them. The decoded replay is measured again below.
    if (body.size() > maxReplay + kMaxSmallBody) return {std::nullopt, "the body is too large"};
    const auto json = ObjectBody(body, &error);
    if (!json) return {std::nullopt, error};
    ScoreRequest request;
    if (!ReadId(*json, "leaderboard", &request.leaderboard, &error)) return {std::nullopt, error};
    const Json* score = Field(*json, "score", &error);
    if (!score) return {std::nullopt, error};
    // Refuses 5.0 as well as 5.5, since the parser stores both as floating point.
    if (!score->is_number_integer()) return {std::nullopt, "field \"score\" must be an integer"};
    // The parser holds non-negative integers as unsigned 64-bit. Without this test
    // 9223372036854775808, one above the signed maximum, would turn negative in the conversion
    // below.
    if (score->is_number_unsigned()) {
        if (score->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return {std::nullopt, "field \"score\" is out of range"};
    }
    request.score = score->get<std::int64_t>();
    if (request.score < 0) return {std::nullopt, "field \"score\" must not be negative"};
    // The replay is optional, and null counts as absent. Whether the board demands one is not
    // decided here.
    if (const auto it = json->find("replay"); it != json->end() && !it->is_null()) {
        if (!it->is_string()) return {std::nullopt, "field \"replay\" must be a string"};
        const auto& replay = it->get_ref<const std::string&>();
        if (replay.empty()) return {std::nullopt, "field \"replay\" is empty"};
        if (replay.size() > maxReplay)
            return {std::nullopt,
                    "field \"replay\" is longer than " + std::to_string(maxReplay) + " bytes"};
        // Stored as text: the database takes no zero byte in it.
        if (replay.find('\0') != std::string::npos)
            return {std::nullopt, "field \"replay\" must be text"};
        request.replay = replay;
    }
    return {std::move(request), ""};
}

Parsed<AchievementRequest> ParseAchievementRequest(std::string_view body) {
    std::string error;
    if (body.size() > kMaxSmallBody) return {std::nullopt, "the body is too large"};
    const auto json = ObjectBody(body, &error);
    if (!json) return {std::nullopt, error};
    AchievementRequest request;
    if (!ReadId(*json, "achievement", &request.achievement, &error)) return {std::nullopt, error};
    const Json* progress = Field(*json, "progress", &error);
    if (!progress) return {std::nullopt, error};
    // Whole numbers and fractions are both taken, so 50 and 99.5 pass, while the string "50" does
    // not.
    if (!progress->is_number()) return {std::nullopt, "field \"progress\" must be a number"};
    request.progress = progress->get<double>();
    if (!std::isfinite(request.progress) || request.progress < 0 || request.progress > 100)
        return {std::nullopt, "field \"progress\" must be from 0 to 100"};
    return {request, ""};
}

}  // namespace pw::server
