#pragma once
// A puff of dust where a stone's flight ends in a miss (on the ground, a
// pole, a prop), so a miss is seen as well as heard. It follows the stone
// thrown last and shows its burst (`dust`, carrying an `EffectSpot`) at
// that stone the moment the miss is told. It tells only: no rule, score or
// timing depends on it.

#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

class Shooter;

namespace scenes {

class MissDust : public pw::Component {
  public:
    pw::Ref<Shooter> shooter;
    pw::Ref<pw::SceneObject> dust;

    // Where the last miss ended, for the burst's `where`.
    std::optional<pw::Vector3> last() const { return last_; }

  protected:
    void OnEnable() override;

  private:
    pw::Ref<pw::SceneObject> stone_;  // the stone in flight
    std::optional<pw::Vector3> last_;
};

}  // namespace scenes
