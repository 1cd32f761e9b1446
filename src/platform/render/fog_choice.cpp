/*
 * Weighs a mesh's diameter against the length of the fog's ramp.
 */
#include "platform/render/fog_choice.hpp"

namespace pw {

bool FogPerVertex(float radius, float fogStart, float fogEnd) {
    const float ramp = fogEnd - fogStart;
    // Negated tests, so a NaN also gives false.
    if (!(ramp > 0.0f) || !(radius >= 0.0f)) return false;
    return 2.0f * radius <= kVertexFogMaxSpan * ramp;
}

}  // namespace pw
