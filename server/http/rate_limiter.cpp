/*
 * Keeps a token bucket per key, refilled from the time elapsed whenever the key is used, with no
 * timer. One mutex guards the map and the sweep that trims it.
 */
#include "server/http/rate_limiter.hpp"

#include <algorithm>

namespace pw::server {

namespace {

constexpr std::size_t kSweepAbove = 10000;

}  // namespace

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kSweepAbove && now - lastSweep_ > std::chrono::seconds(1)) Sweep(now);
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!added) {
        const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
        if (seconds > 0) bucket.tokens = std::min(burst_, bucket.tokens + seconds * perSecond_);
        // A thread may get the lock after one with a later `now`; moving `updated` back would
        // refill the same seconds twice.
        bucket.updated = std::max(bucket.updated, now);
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

// Takes no lock itself: call it with mutex_ held.
void RateLimiter::Sweep(Clock::time_point now) {
    lastSweep_ = now;
    std::erase_if(buckets_, [&](const auto& entry) {
        const double seconds = std::chrono::duration<double>(now - entry.second.updated).count();
        return entry.second.tokens + seconds * perSecond_ >= burst_;
    });
}

}  // namespace pw::server
