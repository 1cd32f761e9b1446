#pragma once
// `SkyFlash`: what a lightning flash does to the scene's light. While its
// object is active the ambient and the sun are brightened by `boost`
// (added to each channel); switching it off puts back the colours it
// found, so a flash never leaves the scene brighter.

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

class SkyFlash : public pw::Component {
  public:
    float boost = 0.45f;  // added to each channel of the ambient and the sun

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    pw::Color ambient_, sun_;
    bool lit_ = false;
};
