/*
 * Turns the pairs found touching in one step into the pairs that have just begun to touch, by
 * comparing their keys with the sorted keys kept from the previous call. A pair that misses one
 * call counts as new when it returns.
 */
#include "platform/physics/contact_tracker.hpp"

#include <algorithm>

namespace pw {

std::vector<ContactCandidate> ContactTracker::Update(std::vector<ContactCandidate> touching) {
    // Sort by pair, earliest touch first, and keep one entry per pair.
    std::sort(touching.begin(), touching.end(), [](const auto& l, const auto& r) {
        return l.key != r.key ? l.key < r.key : l.fraction < r.fraction;
    });
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const auto& l, const auto& r) { return l.key == r.key; }),
                   touching.end());

    std::vector<ContactCandidate> begins;
    std::vector<std::uint64_t> keys;
    keys.reserve(touching.size());
    auto before = previous_.begin();
    for (const ContactCandidate& c : touching) {
        keys.push_back(c.key);
        // Both lists are sorted, so each search resumes where the last ended.
        before = std::lower_bound(before, previous_.end(), c.key);
        if (before == previous_.end() || *before != c.key) begins.push_back(c);
    }
    previous_ = std::move(keys);
    return begins;
}

}  // namespace pw
