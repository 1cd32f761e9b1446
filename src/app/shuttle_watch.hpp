#pragma once
// What a watcher learns of something that shuttles back and forth along x
// at a steady speed (a cart's load): from the positions it has seen, the
// speed, the direction, and the two places where it turns. Once it has seen
// it turn at both ends, it can say where the object will be a while ahead,
// turns included; before that it only knows the straight line.

#include <optional>

namespace app {

class ShuttleWatch {
  public:
    // A move shorter than this between two sightings is taken as standing
    // still (m).
    static constexpr float kStill = 1e-4f;

    // One sighting: the object's x at game time `t` (s), times rising.
    void See(float x, double t);

    // Both turning places seen: the motion is known end to end.
    bool Learned() const { return low_ && high_; }
    // Where it will be `ahead` seconds after the last sighting, folding the
    // run back at the turning places once they are known.
    float Ahead(float ahead) const;

  private:
    std::optional<float> last_;
    double lastTime_ = 0.0;
    float velocity_ = 0.0f;   // signed, m/s, since the sighting before (0 standing)
    float direction_ = 0.0f;  // the sign of the last real move
    std::optional<float> low_, high_;
};

}  // namespace app
