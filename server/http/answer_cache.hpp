#pragma once
// Answers kept for a short while, so that a popular read (the top of a
// board, whose token was seen a moment ago) costs no database query. Each
// server keeps its own: what it answers may be as old as the cache's age,
// never older. An age of zero keeps nothing.

#include <chrono>
#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace pw::server {

template <typename Value>
class AnswerCache {
  public:
    using Clock = std::chrono::steady_clock;

    AnswerCache(Clock::duration age, std::size_t capacity) : age_(age), capacity_(capacity) {}

    std::optional<Value> Find(const std::string& key, Clock::time_point now) const {
        if (age_ <= Clock::duration::zero()) return std::nullopt;
        std::shared_lock lock(mutex_);
        const auto it = entries_.find(key);
        if (it == entries_.end() || it->second.expires <= now) return std::nullopt;
        return it->second.value;
    }

    void Keep(const std::string& key, Value value, Clock::time_point now) {
        if (age_ <= Clock::duration::zero()) return;
        std::unique_lock lock(mutex_);
        // Full: start again rather than track what is oldest; the cache only
        // saves work, and refills within its age.
        if (entries_.size() >= capacity_) entries_.clear();
        entries_.insert_or_assign(key, Entry{std::move(value), now + age_});
    }

  private:
    struct Entry {
        Value value;
        Clock::time_point expires;
    };
    Clock::duration age_;
    std::size_t capacity_;
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace pw::server
