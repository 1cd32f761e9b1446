/*
 * When the store opens, OnEnable takes the request a game scene left in GameManager and fixes the
 * slingshot, mode and level to focus on. Show then runs every frame against the preferences, so
 * buying or equipping in the open store changes the line and the return button without any call
 * from the store's own code.
 */
#include "frontend/store_focus.hpp"

#include <cctype>
#include <string>

#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"

namespace {

void SetShown(const pw::Ref<pw::SceneObject>& object, bool shown) {
    // Show runs every frame, so SetActive is called only when the state really changes.
    if (pw::SceneObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void StoreFocus::OnEnable() {
    const GameManager& gm = GameManager::Instance();
    // Cleared first, so a store opened again without a request does not keep the earlier focus.
    focus_ = 0;
    // Only a game scene's way to the store raises the flag; the scene to
    // return to is the one the store's close button returns to as well.
    if (gm.store == 1) {
        if (const auto required = frontend::RequiredSlingshot(gm.game_mode, gm.selected_level)) {
            focus_ = required->slingshot;
            mode_ = gm.game_mode;
            level_ = gm.selected_level;
            pw::Log::Outcome("store: open on slingshot " + std::to_string(focus_) + " for " +
                             frontend::PlaceName(mode_, level_));
        }
    }
    // A focus of 0 equals no card's number, so this also hides every mark left from an earlier
    // opening.
    for (int i = 0; i < frontend::kSlingshotCount; ++i)
        SetShown(CardMarks[static_cast<std::size_t>(i)], focus_ == i + 1);
    if (ReturnLabel) {
        std::string place = frontend::PlaceName(mode_, level_);
        // toupper needs a value in unsigned char's range, hence the inner cast. "Level 9" becomes
        // "PLAY LEVEL 9".
        for (char& c : place)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ReturnLabel->text = "PLAY " + place;
    }
    Show();
}

void StoreFocus::OnFrame() {
    Show();
}

void StoreFocus::Show() {
    if (!focus_) {
        SetShown(FocusBar, false);
        SetShown(ReturnButton, false);
        return;
    }
    const pw::PreferenceStore& prefs = world().prefs();
    const bool equipped = prefs.GetInt(PrefKeys::SlingShot) == focus_;
    const bool owned = frontend::SlingshotOwned(prefs, focus_);
    SetShown(FocusBar, true);
    if (Focus_Text) {
        const std::string what = frontend::PlaceName(mode_, level_) + " needs the " +
                                 frontend::SlingshotName(focus_) + " slingshot: ";
        // Equipped is tested before owned, so the line moves from buy to equip to ready as the two
        // stored values change.
        Focus_Text->text = what + (equipped ? "equipped, ready to play."
                                   : owned  ? "press Equip on its card."
                                            : "buy it, then equip it.");
    }
    SetShown(ReturnButton, equipped);
}
