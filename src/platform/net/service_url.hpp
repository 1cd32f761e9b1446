#pragma once
// The address of an online-services server as the player gives it:
// "http://HOST[:PORT][/]" or "https://...". HOST is a name of letters,
// digits, dots and dashes, or an IPv6 address in brackets; PORT is 1..65535
// (80 or 443 when left out). Anything else (another scheme, a path, a user
// part, a query) is refused with the reason.

#include <optional>
#include <string>

namespace pw {

struct ServiceUrl {
    bool https = false;
    std::string host;  // without brackets
    int port = 0;

    // "http://host:port", the form the HTTP client is given.
    std::string Origin() const;
};

std::optional<ServiceUrl> ParseServiceUrl(const std::string& text, std::string* error = nullptr);

}  // namespace pw
