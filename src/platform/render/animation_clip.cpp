/*
 * Samples keyframe lists: outside the keys it holds the first or last value, and between two keys
 * it blends linearly. Both functions take the last key as the latest, so keys must already be in
 * time order.
 */
#include "platform/render/animation_clip.hpp"

#include <algorithm>

namespace pw {

float AnimationClip::length() const {
    float end = 0.0f;
    for (const Track& t : tracks) {
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    }
    return end;
}

Vector3 AnimationClip::Evaluate(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it exists by the checks above.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float span = b.time - a.time;
    // Keys at 1 s and 3 s sampled at 1.5 s blend by 0.25.
    return span > 0.0f ? Vector3::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

}  // namespace pw
