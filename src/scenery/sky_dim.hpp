#pragma once
// `SkyDim`: a lightning flash as a soft dimming, for players who asked for
// less flashing. While `flash` is active (a strike) the ambient and the sun
// fade down to `depth` of their light over `fadeSeconds`, and back up as
// softly once it is off; the colours it found are put back exactly when the
// fade is over. With flashing as usual it does nothing. It sits on the storm
// (active while it rains), so its fade runs while the flash object is off.

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class SkyDim : public pw::Component {
  public:
    pw::Ref<pw::SceneObject> flash;
    float depth = 0.75f;        // share of the light left at the deepest
    float fadeSeconds = 0.35f;  // from full light to the deepest, scaled time

    // 0: full light, 1: the deepest dimming.
    float level() const { return level_; }

  protected:
    void OnFrame() override;
    void OnDisable() override;

  private:
    void Apply();

    pw::Color ambient_, sun_;
    float level_ = 0.0f;
};
