// The services address a player gives: what is taken, how it reads, and
// every kind of address refused.

#include <gtest/gtest.h>

#include <string>

#include "platform/net/service_url.hpp"

namespace {

// Runs pw::ParseServiceUrl over two tables, one of addresses it must take and one of addresses it
// must refuse. A row of the first holds the text and the parts expected back, which the loop
// compares field by field. The second needs the text alone, because a refusal is judged by an
// empty result and a filled-in reason.
struct Taken {
    const char* text;
    bool https;
    const char* host;
    int port;
    const char* origin;
};

TEST(ServiceUrl, TakesHostsPortsAndTheSchemesDefaultPort) {
    const Taken cases[] = {
        {"http://127.0.0.1:8740", false, "127.0.0.1", 8740, "http://127.0.0.1:8740"},
        {"http://127.0.0.1:8740/", false, "127.0.0.1", 8740, "http://127.0.0.1:8740"},
        {"http://localhost", false, "localhost", 80, "http://localhost:80"},
        {"https://scores.example.org", true, "scores.example.org", 443,
         "https://scores.example.org:443"},
        {"https://a-b.example:1", true, "a-b.example", 1, "https://a-b.example:1"},
        {"http://[::1]:65535", false, "::1", 65535, "http://[::1]:65535"},
        {"http://[::1]", false, "::1", 80, "http://[::1]:80"},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto url = pw::ParseServiceUrl(c.text, &why);
        // Stops the test here on a refusal, since the checks below dereference url.
        ASSERT_TRUE(url) << why;
        EXPECT_EQ(url->https, c.https);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->Origin(), c.origin);
    }
}

TEST(ServiceUrl, RefusesOtherSchemesPathsUsersAndBadPortsWithAReason) {
    const char* refused[] = {
        "",
        "localhost:8740",
        "ftp://host",
        "HTTP://host",
        "http://",
        "http://:80",
        "http://host:",
        "http://host:0",
        "http://host:65536",
        "http://host:123456",
        "http://host:8x",
        "http://host:-1",
        "http://host/v1",
        "http://host?x=1",
        "http://host#top",
        "http://user@host",
        "http://ho st",
        "http://-host",
        "http://host_name",
        "http://[::1",
        "http://[]",
        "http://[host]",
        "http://[::1]x",
        "http://[::1]:",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(pw::ParseServiceUrl(text, &why));
        EXPECT_FALSE(why.empty());
    }
    // Three hundred plain letters have nothing wrong but their number, so the length is what must
    // get this host refused.
    EXPECT_FALSE(pw::ParseServiceUrl("http://" + std::string(300, 'a')));
}

}  // namespace
