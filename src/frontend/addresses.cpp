/*
 * Decides which addresses may open and in what form. OpenableAddress matches the start of the text
 * without regard to letter case, then passes an accepted address through EncodeAddress; no match
 * gives an empty result, so callers must test it before opening. RateAddress yields the store's
 * own scheme and so relies on that conversion, while StorePageAddress is a web address already.
 */
#include "frontend/addresses.hpp"

#include <cctype>

#include "platform/device/package_id.hpp"

namespace frontend {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Printable ASCII that an address keeps as it is (RFC 3986's reserved and
// unreserved characters, and '%' of an encoding already made).
bool KeepsAsIs(unsigned char c) {
    if (std::isalnum(c)) return true;
    for (char allowed : std::string_view("-._~:/?#[]@!$&()*+,;=%")) {
        if (c == static_cast<unsigned char>(allowed)) return true;
    }
    return false;
}

}  // namespace

std::string RateAddress() {
    return std::string(kStoreRatePrefix) + pw::kPackageIdentifier;
}

std::string StorePageAddress() {
    return std::string(kStoreWebPage) + pw::kPackageIdentifier;
}

std::string EncodeAddress(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeepsAsIs(c)) {
            out += ch;
        } else {
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20". Since '%' itself is kept, encoding a second time changes nothing.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> OpenableAddress(std::string_view url) {
    if (StartsWithNoCase(url, kStoreRatePrefix)) {
        const std::string_view id = url.substr(std::string_view(kStoreRatePrefix).size());
        if (id.empty()) return std::nullopt;
        return EncodeAddress(std::string(kStoreWebPage) + std::string(id));
    }
    for (std::string_view scheme : {"https://", "http://", "mailto:"}) {
        if (StartsWithNoCase(url, scheme)) {
            if (url.size() == scheme.size()) return std::nullopt;
            return EncodeAddress(url);
        }
    }
    return std::nullopt;
}

}  // namespace frontend
