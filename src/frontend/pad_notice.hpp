#pragma once
// `PadNotice`: a short line at the foot of the screen when a game
// controller is connected ("Controller connected") or goes away
// ("Controller disconnected"), in every scene. It lives across scene loads
// (one for the run) and counts real seconds, so it also fades while play is
// paused, which a controller going away does.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Text;
}

class PadNotice : public pw::Component {
  public:
    static constexpr float kShownSeconds = 2.0f;
    static constexpr const char* kConnected = "Controller connected";
    static constexpr const char* kDisconnected = "Controller disconnected";
    static inline pw::Ref<PadNotice> instance;

    pw::Ref<pw::SceneObject> box;  // shown while the notice is up
    pw::Ref<pw::Text> text;

    // Seconds the notice stays up; 0 when it is not shown.
    float secondsLeft() const { return secondsLeft_; }

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    void Show(const char* line);

    float secondsLeft_ = 0.0f;
};
