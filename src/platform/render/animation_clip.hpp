#pragma once
// A procedural animation: tracks that move parts of an object's hierarchy
// over time. Each track drives one local property of one object (found by
// its child path below the animated object; empty for the object itself)
// through keyframes, interpolated linearly and held before the first and
// after the last. The clip lasts until its latest keyframe.

#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace pw {

struct AnimationClip {
    enum class Property {
        LocalPosition,
        LocalEulerAngles,  // degrees, interpolated per axis (so 0 -> 350 turns the long way)
        LocalScale,
    };
    struct Keyframe {
        float time = 0.0f;  // seconds from the clip's start
        Vector3 value;
    };
    struct Track {
        std::string path;  // "arm/hand" below the animated object; "" for itself
        Property property = Property::LocalPosition;
        std::vector<Keyframe> keys;  // in time order
    };

    std::vector<Track> tracks;
    // Starts over after its end; otherwise it holds the last pose.
    bool loop = true;

    // Seconds, the latest keyframe of any track.
    float length() const;
    // The keys' value at `time`.
    static Vector3 Evaluate(const std::vector<Keyframe>& keys, float time);
};

}  // namespace pw
