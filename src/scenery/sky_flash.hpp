#pragma once
// `SkyFlash`: what a lightning flash does to the scene's light. While its
// object is active the ambient and the sun are brightened by `boost`
// (added to each channel) and the bolt below it shows; switching it off
// puts back the colours it found, so a flash never leaves the scene
// brighter. For a player who asked for less flashing it brightens nothing
// and hides the bolt: the storm's `SkyDim` darkens the scene softly instead.

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

class SkyFlash : public pw::Component {
  public:
    float boost = 0.45f;  // added to each channel of the ambient and the sun

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowBolt(bool shown);

    pw::Color ambient_, sun_;
    bool lit_ = false;
};
