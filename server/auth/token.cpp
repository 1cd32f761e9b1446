/*
 * Makes a session token, hashes it and reads it back out of a request header. NewToken and
 * HashToken both hash the 32 raw bytes, not the hex text, so the hash stored at issue equals the
 * one worked out when the token returns, in either letter case. BearerToken only strips the
 * scheme, so its result still has to go through HashToken.
 */
#include "server/auth/token.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace pw::server {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr char kHex[] = "0123456789abcdef";

TokenHash Sha256(const std::uint8_t* data, std::size_t size) {
    TokenHash hash{};
    unsigned int length = 0;
    // Owned by a unique_ptr so that the throw below frees the context too.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data, size) != 1 ||
        EVP_DigestFinal_ex(context.get(), hash.data(), &length) != 1 || length != hash.size())
        throw std::runtime_error("SHA-256 failed");
    return hash;
}

// Gives -1 for anything but a hex digit, which HashToken tests before it joins two digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

IssuedToken NewToken() {
    std::array<std::uint8_t, kTokenBytes> bytes{};
    std::size_t filled = 0;
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from what is filled until all 32 are there.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the system gave no random bytes for a token");
        }
        filled += static_cast<std::size_t>(got);
    }
    IssuedToken token;
    token.text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first, the order HashToken reads: 0x3f becomes "3f", then 3 << 4 | 15 is 0x3f
        // again.
        token.text += kHex[b >> 4];
        token.text += kHex[b & 0xf];
    }
    token.hash = Sha256(bytes.data(), bytes.size());
    return token;
}

std::optional<TokenHash> HashToken(std::string_view text) {
    // The exact length also keeps the index 2 * i + 1 below at 63 or less, inside the text.
    if (text.size() != kTokenBytes * 2) return std::nullopt;
    std::array<std::uint8_t, kTokenBytes> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return Sha256(bytes.data(), bytes.size());
}

bool SameHash(const TokenHash& a, const TokenHash& b) {
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> BearerToken(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    // Seven characters or fewer leave no room for a token, and the loop below may then index the
    // header freely.
    if (header.size() <= kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = header[i];
        // The scheme matches in any letter case, folding ASCII only, so the locale plays no part.
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const char want = kScheme[i] >= 'A' && kScheme[i] <= 'Z'
                              ? static_cast<char>(kScheme[i] - 'A' + 'a')
                              : kScheme[i];
        if (lower != want) return std::nullopt;
    }
    std::string_view token = header.substr(kScheme.size());
    while (!token.empty() && token.back() == ' ')
        token.remove_suffix(1);
    while (!token.empty() && token.front() == ' ')
        token.remove_prefix(1);
    // A header of the scheme and spaces alone ends here.
    if (token.empty()) return std::nullopt;
    return std::string(token);
}

}  // namespace pw::server
