#include "match/controls_card.hpp"

#include <iterator>

#include "match/game_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace {

// One key per mode, so each mode explains itself on its own first throw.
constexpr const char* kSeenKeys[] = {"ArcadeControlsSeen", "TimeControlsSeen",
                                     "DistanceControlsSeen"};

void SetShown(const pw::Ref<pw::SceneObject>& object, bool shown) {
    if (pw::SceneObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

const char* ControlsCard::SeenKeyFor(int mode) {
    if (mode < 1 || mode > static_cast<int>(std::size(kSeenKeys))) return nullptr;
    return kSeenKeys[mode - 1];
}

ControlsCard::ControlsCard() {
    Expose("Show_Controls", &ControlsCard::Show_Controls);
    Expose("Hide_Controls", &ControlsCard::Hide_Controls);
}

void ControlsCard::OnEnable() {
    Listen(Arrow::OnThrow, [this] { Thrown(); });
}

void ControlsCard::OnStart() {
    const char* key = SeenKeyFor(mode);
    firstVisit_ = key && world().prefs().GetInt(key) == 0;
    Sync();
}

void ControlsCard::OnAfterFrame() {
    Sync();
}

void ControlsCard::Thrown() {
    if (thrown_) return;
    thrown_ = true;
    const char* key = SeenKeyFor(mode);
    if (key && world().prefs().GetInt(key) == 0) {
        world().prefs().SetInt(key, 1);
        pw::Log::Info("controls card: first throw in this mode, not shown again");
    }
    Sync();
}

void ControlsCard::Show_Controls() {
    recalled_ = true;
    Sync();
}

void ControlsCard::Hide_Controls() {
    recalled_ = false;
    Sync();
}

bool ControlsCard::Covered() const {
    for (const auto& panel : coveredBy) {
        if (panel && panel->activeInHierarchy()) return true;
    }
    return false;
}

void ControlsCard::Sync() {
    const GameController* match = GameController::data.get();
    const GameController::State state = match ? match->gameState : GameController::State::StartUp;
    // Called back over the pause panel: it stays until closed or play resumes.
    if (recalled_ && state != GameController::State::Paused) recalled_ = false;
    const bool firstThrowDue = firstVisit_ && !thrown_ && match && match->isPlaying &&
                               state == GameController::State::InGame;
    // A pull in progress has the whole field: the card steps aside until
    // the release.
    const Shooter* shooter = match ? match->shooter.get() : nullptr;
    const bool pulling = shooter && shooter->isPressed;
    const bool shown = recalled_ || (firstThrowDue && !pulling && !Covered());
    if (pw::RectTransform* rect = cardRect.get()) {
        const bool sideView = match && !match->fpvMode;
        const Placement& place = recalled_ ? overPause : sideView ? inSideView : inPlay;
        rect->anchorMin = place.anchor;
        rect->anchorMax = place.anchor;
        rect->anchoredPosition = place.position;
    }
    // Over the pause panel it takes the pointer, so a press on it cannot
    // move a slider of the panel below; in play a pull may start on it.
    if (pw::SceneObject* card = Card.get()) {
        if (auto graphic = card->GetComponent<pw::Graphic>()) graphic->raycastTarget = recalled_;
    }
    SetShown(Card, shown);
    SetShown(CloseButton, recalled_);
    SetShown(PauseBox, !recalled_);
}
