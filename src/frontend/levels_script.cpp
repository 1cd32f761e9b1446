/*
 * Turns the stored unlock number into the look of the level buttons, once at start, and then
 * launches the Arcade scene for the level pressed. The choice travels through the game manager's
 * `selected_level`, which the new scene reads. `load_` doubles as the lock on the list: Level sets
 * it and refuses presses while it is held, and OnFrame lets it go when the load is done.
 */
#include "frontend/levels_script.hpp"

#include <algorithm>
#include <string>

#include "ads/ads_controller.hpp"
#include "game_state/game_manager.hpp"
#include "match/scene_names.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/game_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel_stack.hpp"
#include "services/service_ids.hpp"

LevelsScript::LevelsScript() {
    Expose("removebanner", &LevelsScript::removebanner);
}

void LevelsScript::OnStart() {
    if (auto* ads = AdsController::Ads.get()) ads->ShowTopSmallBanner();
    world().SetTimeScale(1.0f);
    level = std::max(0, world().prefs().GetInt(PrefKeys::unlock_level));
    // The stored number is used as the index of the last open button: 3 opens indexes 0 to 3,
    // which are levels 1 to 4. With 10 buttons a stored 15 stops at index 9, and an empty list
    // gives -1, so the loop does not run.
    const int last = std::min(level, static_cast<int>(levels.size()) - 1);
    for (int k = 0; k <= last; ++k) {
        Open(k);
        // Open starts the wheel of button k, so the one before it is stopped; after the loop only
        // the last open button spins.
        if (k >= 1) SetSpinning(k - 1, false);
    }
    // The keys and the pad find the list on the next level to play (the
    // one that spins), so NEXT on a won level's panel and one press play it.
    const pw::Ref<pw::SceneObject>& next =
        levels.empty() ? pw::Ref<pw::SceneObject>{}
                       : levels[static_cast<std::size_t>(std::max(last, 0))];
    auto stacked = gameObject().GetComponent<pw::StackedPanel>();
    if (stacked && next) stacked->firstFocus = next->GetComponent<pw::Button>();
    pw::GameServices& services = world().Service<pw::GameServices>();
    if (services.IsAuthenticated()) {
        services.ReportProgress(
            ServiceIds::achievement_arcade_mode, kAchievementProgress, [](bool ok) {
                pw::Log::Info(std::string("arcade mode achievement reported: ") +
                              (ok ? "true" : "false"));
            });
    }
}

// The index must lie inside `levels`, as it does in the loop of OnStart. An unset button or a
// lacking child is passed over.
void LevelsScript::Open(int index) {
    const pw::Ref<pw::SceneObject>& button = levels[static_cast<std::size_t>(index)];
    if (!button) return;
    if (auto clickable = button->GetComponent<pw::Button>()) clickable->SetInteractable(true);
    SetSpinning(index, true);
    if (auto number = button->FindChild(kNumberChild)) number->SetActive(true);
    if (auto lock = button->FindChild(kLockChild)) lock->SetActive(false);
}

void LevelsScript::SetSpinning(int index, bool spinning) {
    const pw::Ref<pw::SceneObject>& button = levels[static_cast<std::size_t>(index)];
    if (!button) return;
    if (auto wheel = button->FindChild(kWheelChild)) {
        if (auto spin = wheel->GetComponent<Wheel>()) spin->SetEnabled(spinning);
    }
}

void LevelsScript::Level(int l) {
    // Without this, a second press would change `selected_level` under a scene already loading and
    // start another load.
    if (load_) {
        pw::Log::Info("level list: level " + std::to_string(l) + " ignored, a level is loading");
        return;
    }
    // The Arcade reads the level when it is built: set it before the load starts.
    GameManager::Instance().selected_level = l;
    if (LoadingScreen) LoadingScreen->SetActive(true);
    load_ = world().LoadSceneAsync(SceneNames::kArcade);
    pw::Log::Info("level list: level " + std::to_string(l) + " chosen");
}

void LevelsScript::OnFrame() {
    // Once the load is done, the list takes presses again.
    if (load_ && load_->isDone) load_.reset();
}

void LevelsScript::removebanner() {
    pw::Log::Info("Banner Khatam");
    if (auto* ads = AdsController::Ads.get()) ads->RemoveAllBanners();
}
