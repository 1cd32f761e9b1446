#pragma once
// Session tokens. A token is 32 random bytes from the operating system, sent
// to the player once as 64 hex digits; the server keeps only its SHA-256
// hash, so a copy of the database grants no session. Hashes are compared in
// constant time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw::server {

using TokenHash = std::array<std::uint8_t, 32>;

struct IssuedToken {
    std::string text;  // what the player sends back: "Authorization: Bearer TEXT"
    TokenHash hash;    // what the server stores
};

// Throws std::runtime_error when the system has no randomness to give.
IssuedToken NewToken();

// The hash of a token's text, or nothing when the text is not 64 hex digits.
std::optional<TokenHash> HashToken(std::string_view text);

// Constant-time equality of two hashes.
bool SameHash(const TokenHash& a, const TokenHash& b);

// The token of an "Authorization" header's value ("Bearer TOKEN").
std::optional<std::string> BearerToken(std::string_view header);

}  // namespace pw::server
