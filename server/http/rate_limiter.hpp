#pragma once
// Requests a key (a token, an address) may make: a bucket per key that
// holds up to `burst` requests and refills at `perSecond`. The clock is
// passed in, so tests need not wait.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pw::server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // Takes one request from `key`'s bucket; false when it is empty.
    bool Allow(const std::string& key, Clock::time_point now);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    // Forgets the buckets that have refilled: a full bucket is a new one.
    void Sweep(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace pw::server
