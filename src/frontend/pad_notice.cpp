/*
 * Polls the pad events once a frame. An event sets the line, shows the box and restarts the
 * countdown; a frame without one runs the countdown down and hides the box when it ends.
 */
#include "frontend/pad_notice.hpp"

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/ui/text.hpp"

void PadNotice::OnCreate() {
    // A second copy destroys its own object and returns before touching the box, so the first one
    // stays the instance.
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = self<PadNotice>();
    world().MarkSurvivesLoads(gameObject());
    if (pw::SceneObject* b = box.get()) b->SetActive(false);
}

void PadNotice::Show(const char* line) {
    pw::Log::Outcome(std::string("pad: ") + line);
    if (pw::Text* t = text.get()) t->text = line;
    if (pw::SceneObject* b = box.get()) b->SetActive(true);
    secondsLeft_ = kShownSeconds;
}

void PadNotice::OnFrame() {
    const pw::Actions& actions = world().actions();
    // A pad swapped for another in one frame reads as connected.
    if (actions.PadAdded()) {
        Show(kConnected);
    } else if (actions.PadRemoved()) {
        Show(kDisconnected);
    } else if (secondsLeft_ > 0.0f) {
        secondsLeft_ -= world().time().unscaledDeltaTime;
        if (secondsLeft_ <= 0.0f) {
            // Clamped so that secondsLeft() reads exactly 0 once the box is hidden.
            secondsLeft_ = 0.0f;
            if (pw::SceneObject* b = box.get()) b->SetActive(false);
        }
    }
}
