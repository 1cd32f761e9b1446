#include "platform/core/animation_curve.hpp"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {

bool Earlier(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0.0f, value}});
}

void AnimationCurve::AddKey(float time, float value) {
    const Key key{time, value};
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, Earlier), key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A time that is not a number reads as the start of the curve.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; its predecessor is at or before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Key{time, 0.0f}, Earlier);
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace pw
