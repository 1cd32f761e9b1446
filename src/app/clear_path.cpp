#include "app/clear_path.hpp"

#include <algorithm>

#include "platform/core/time.hpp"

namespace app {

float Arc::HeightAt(float x) const {
    if (vx == 0.0f) return from.y;
    const float t = (x - from.x) / vx;
    return from.y + vy * t - 0.5f * g * t * t - 0.5f * g * pw::Time::kFixedDeltaTime * t;
}

bool PathIsClear(const Arc& arc, float untilX, std::span<const pw::Bounds> boxes, float margin) {
    if (arc.vx >= 0.0f) return true;
    // The top of the arc, where its height turns.
    const float apexTime = arc.vy / arc.g - 0.5f * pw::Time::kFixedDeltaTime;
    const float apexX = arc.from.x + arc.vx * apexTime;
    for (const pw::Bounds& box : boxes) {
        const pw::Vector3 lo = box.min() - pw::Vector3::one() * margin;
        const pw::Vector3 hi = box.max() + pw::Vector3::one() * margin;
        if (arc.from.z < lo.z || arc.from.z > hi.z) continue;
        // The stretch of the path above the box's footprint.
        const float near = std::min(hi.x, arc.from.x);
        const float far = std::max(lo.x, untilX);
        if (far > near) continue;
        // The heights the path takes there form one interval (it is
        // continuous): from its ends, and its top when that falls between.
        float low = std::min(arc.HeightAt(near), arc.HeightAt(far));
        float high = std::max(arc.HeightAt(near), arc.HeightAt(far));
        if (apexX > far && apexX < near) {
            const float top = arc.HeightAt(apexX);
            low = std::min(low, top);
            high = std::max(high, top);
        }
        if (high >= lo.y && low <= hi.y) return false;
    }
    return true;
}

}  // namespace app
