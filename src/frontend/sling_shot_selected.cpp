/*
 * On start, compares the equipped slingshot from the preferences with the one the rules ask for in
 * this scene's mode and the level held by GameManager. A match, or a scene without a requirement,
 * leaves the error panel alone; otherwise the panel's texts and picture are filled in. Go_To_Store
 * then leaves its request in GameManager, which outlives the scene, and loads the menu, where
 * StoreFocus reads it.
 */
#include "frontend/sling_shot_selected.hpp"

#include <string>

#include "game_state/game_manager.hpp"
#include "match/scene_names.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"

std::string SlingShotSelected::OwnershipLine(bool owned, int slingshot) const {
    if (owned) return "You own it: equip it in the store, then come back.";
    const int price = frontend::SlingshotPrice(slingshot);
    const int coins = world().prefs().GetInt(PrefKeys::TotalCash);
    std::string line = "You don't own it yet: it costs " + std::to_string(price) +
                       " coins and you have " + std::to_string(coins) + ".";
    // The hint is added only when coins are short: with a price of 600 and 450 coins it appears,
    // with exactly 600 it does not.
    if (coins < price) line += " Winning Arcade levels pays coins.";
    return line;
}

SlingShotSelected::SlingShotSelected() {
    Expose("Go_To_Store", &SlingShotSelected::Go_To_Store);
}

void SlingShotSelected::OnStart() {
    const int equipped = world().prefs().GetInt(PrefKeys::SlingShot);
    // The stored number counts from 1, so 2 shows element 1. The range check keeps a number
    // outside 1-3 from indexing past the array; no model is shown then.
    if (equipped >= 1 && equipped <= frontend::kSlingshotCount) {
        if (auto& model = Slingshot[static_cast<std::size_t>(equipped - 1)]) model->SetActive(true);
    }
    const auto required = frontend::RequiredSlingshot(mode, GameManager::Instance().selected_level);
    if (!required || equipped == required->slingshot) return;
    if (Error_Panel) Error_Panel->SetActive(true);
    if (Error_Text) Error_Text->text = required->message;
    const int needed = required->slingshot;
    const int level = GameManager::Instance().selected_level;
    const bool owned = frontend::SlingshotOwned(world().prefs(), needed);
    if (Needed_Text) {
        Needed_Text->text = frontend::PlaceName(mode, level) + " needs the " +
                            frontend::SlingshotName(needed) + " slingshot.";
    }
    if (Owned_Text) Owned_Text->text = OwnershipLine(owned, needed);
    const pw::Ref<pw::SceneObject>* pictures[] = {&Image1, &Image2, &Image3};
    // Indexed without a check: RequiredSlingshot only ever returns 1, 2 or 3, and a fourth
    // slingshot would need a fourth picture here.
    if (const auto& picture = *pictures[required->slingshot - 1]) picture->SetActive(true);
    pw::Log::Outcome("slingshot: " + std::to_string(required->slingshot) + " required (" +
                     (owned ? "owned" : "not owned") + "), " + std::to_string(equipped) +
                     " equipped");
}

void SlingShotSelected::Go_To_Store() {
    if (LoadingScreen) LoadingScreen->SetActive(true);
    GameManager& gm = GameManager::Instance();
    gm.store = 1;
    // The store's close button returns to this scene's mode.
    if (mode != 0) gm.game_mode = mode;
    world().LoadScene(SceneNames::kMenu);
}
