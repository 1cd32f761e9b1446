// Requests per key: a burst, then the refill rate.

#include <gtest/gtest.h>

#include "server/http/rate_limiter.hpp"

namespace {

using pw::server::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, AllowsABurstThenTheRate) {
    RateLimiter limiter(2.0, 3.0);  // two a second, three at once
    const auto start = RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("a", start)) << i;
    EXPECT_FALSE(limiter.Allow("a", start));
    // Another key has a bucket of its own.
    EXPECT_TRUE(limiter.Allow("b", start));
    // Half a second refills one request, and no more.
    EXPECT_TRUE(limiter.Allow("a", start + 500ms));
    EXPECT_FALSE(limiter.Allow("a", start + 500ms));
    // A long pause refills to the burst, not beyond.
    const auto later = start + 60s;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("a", later)) << i;
    EXPECT_FALSE(limiter.Allow("a", later));
}

TEST(RateLimiter, ManyKeysAreForgottenOnceRefilled) {
    RateLimiter limiter(1.0, 1.0);
    const auto start = RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 20000; ++i)
        limiter.Allow("key" + std::to_string(i), start);
    // After the sweep the old keys come back with a full bucket, and a key
    // that is still empty stays limited.
    EXPECT_FALSE(limiter.Allow("key1", start));
    EXPECT_TRUE(limiter.Allow("key2", start + 10s));
    EXPECT_TRUE(limiter.Allow("key1", start + 10s));
}

}  // namespace
