/*
 * Turns a typed server address into scheme, host and port, and back into an origin string.
 * ParseServiceUrl works from the left: scheme, one optional trailing slash, host, then port. The
 * first rule broken ends it through Refuse, so a caller gets either a complete ServiceUrl or none.
 */
#include "platform/net/service_url.hpp"

#include <cctype>

namespace pw {
namespace {

// Lets each failed check store its reason and return empty in one statement; a null error drops
// the reason.
std::optional<ServiceUrl> Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// The cast matters: a negative char passed to isalnum is undefined behaviour.
bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool HexOrColon(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

}  // namespace

std::string ServiceUrl::Origin() const {
    // Only an IPv6 host contains a colon, and it needs its brackets back to keep it apart from the
    // port.
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(https ? "https://" : "http://") + shownHost + ":" + std::to_string(port);
}

std::optional<ServiceUrl> ParseServiceUrl(const std::string& text, std::string* error) {
    constexpr std::size_t kMaxLength = 256;
    if (text.size() > kMaxLength) return Refuse(error, "the address is too long");
    ServiceUrl url;
    std::string rest;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // it is case-sensitive.
    if (text.rfind("http://", 0) == 0) {
        rest = text.substr(7);
    } else if (text.rfind("https://", 0) == 0) {
        url.https = true;
        rest = text.substr(8);
    } else {
        return Refuse(error, "the address must start with http:// or https://");
    }
    // Drops a single slash; with two, the one left is refused by the next check.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find_first_of("/?#@") != std::string::npos)
        return Refuse(error, "the address takes a host and a port only");
    std::string portText;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string::npos) return Refuse(error, "an IPv6 host needs its ']'");
        url.host = rest.substr(1, close - 1);
        if (url.host.empty() || url.host.find(':') == std::string::npos)
            return Refuse(error, "not an IPv6 host");
        for (char c : url.host)
            if (!HexOrColon(c)) return Refuse(error, "not an IPv6 host");
        const std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Refuse(error, "unexpected text after the host");
            portText = after.substr(1);
            // A colon with nothing after it is an error, while no colon at all selects the default
            // port below.
            if (portText.empty()) return Refuse(error, "the port is empty");
        }
    } else {
        const auto colon = rest.find(':');
        // Without a colon the position is npos, and substr then takes the whole rest as the host.
        url.host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            portText = rest.substr(colon + 1);
            if (portText.empty()) return Refuse(error, "the port is empty");
        }
        if (url.host.empty()) return Refuse(error, "the address has no host");
        for (char c : url.host)
            if (!NameChar(c))
                return Refuse(error, "the host may hold letters, digits, '.' and '-'");
        if (url.host.front() == '.' || url.host.front() == '-')
            return Refuse(error, "the host must start with a letter or a digit");
    }
    if (portText.empty()) {
        url.port = url.https ? 443 : 80;
    } else {
        // At most five digits keeps the sum below within 99999, so int cannot overflow before the
        // range check.
        if (portText.size() > 5) return Refuse(error, "the port must be 1 to 65535");
        int port = 0;
        for (char c : portText) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return Refuse(error, "the port must be a whole number");
            // For "443" port goes 4, 44, 443.
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return Refuse(error, "the port must be 1 to 65535");
        url.port = port;
    }
    return url;
}

}  // namespace pw
