#pragma once
// Where a feedback burst shows. A burst tells of something that happened
// at a place in the field: a ring hit at the stone that hit, the coins of
// a break at the object that broke. `EffectSpot` moves its burst there in
// the world the moment the burst is switched on and starts it afresh, so
// its particles go out at once from there (not those of the last time, nor
// at some later turn of the emitter's cycle); the burst has no parent, so neither the camera's
// moves nor a change of view carry it off. Without a place (`where` gives none) it stays where it
// stood. Its particles keep their look in either view: the burst grows with the height of the field
// the camera shows at its place (about `referenceViewHeight` metres, the chase camera's view of a
// board just hit, gives the sizes and speeds it was made with).
//
// `BreakSpot` sits on an object that stays active through the match and
// remembers where the last coin burst of a break was asked for, for the
// coin burst's `where`.

#include <functional>
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/particle_emitter.hpp"

namespace scenes {

class EffectSpot : public pw::Component {
  public:
    static constexpr float kDefaultReferenceViewHeight = 5.0f;  // metres

    std::function<std::optional<pw::Vector3>()> where;
    float referenceViewHeight = kDefaultReferenceViewHeight;

  protected:
    void OnEnable() override;

  private:
    // The emitter's own sizes and speeds, taken when first shown.
    bool captured_ = false;
    pw::ParticleEmitter::Range size_, speed_;
};

class BreakSpot : public pw::Component {
  public:
    std::optional<pw::Vector3> last;

  protected:
    void OnEnable() override;
};

}  // namespace scenes
