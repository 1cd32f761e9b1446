/*
 * Runs the store panel straight from the preference store, which holds the equipped slingshot, the
 * bought flags and the coins; the component keeps no copy of them. Opening the panel sets the
 * labels and buy buttons, and the coin text is rewritten every frame, so a purchase needs no
 * refresh of its own. Buying does not equip: the player presses a Use button afterwards, which
 * checks the bought flag.
 */
#include "frontend/store_script.hpp"

#include <string>

#include "frontend/slingshot_rules.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"

namespace {

void SetShown(const pw::Ref<pw::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Read each time the store opens (its first opening is its start), so the
// panel is right in the very frame it appears.
void StoreScript::OnEnable() {
    const pw::PreferenceStore& prefs = world().prefs();
    const int equipped = prefs.GetInt(PrefKeys::SlingShot);
    // 0 is in range and matches no label, so all three read "Equip". A stored number outside 0 to
    // 3 leaves the labels as they are.
    if (equipped >= 0 && equipped <= frontend::kSlingshotCount) ShowLabels(equipped);
    if (prefs.GetInt(PrefKeys::Sling2Buy) == 1) SetShown(Buy2SlingButton, false);
    if (prefs.GetInt(PrefKeys::Sling3Buy) == 1) SetShown(Buy3SlingButton, false);
}

void StoreScript::OnFrame() {
    if (Cash_text) Cash_text->text = std::to_string(world().prefs().GetInt(PrefKeys::TotalCash));
}

void StoreScript::ShowLabels(int equipped) {
    // In slingshot order, because ShowLabels takes index i as slingshot i + 1.
    const pw::Ref<pw::Text>* labels[] = {&Buy1SlingText, &Buy2SlingText, &Buy3SlingText};
    for (int i = 0; i < frontend::kSlingshotCount; ++i) {
        if (pw::Text* label = labels[i]->get())
            label->text = equipped == i + 1 ? kEquipped : kEquip;
    }
}

void StoreScript::Equip(int slingshot) {
    ShowLabels(slingshot);
    world().prefs().SetInt(PrefKeys::SlingShot, slingshot);
    pw::Log::Outcome("store: slingshot " + std::to_string(slingshot) + " equipped");
}

void StoreScript::UseSling1() {
    Equip(1);
}

void StoreScript::UseSling2() {
    if (world().prefs().GetInt(PrefKeys::Sling2Buy) == 1) Equip(2);
}

void StoreScript::UseSling3() {
    if (world().prefs().GetInt(PrefKeys::Sling3Buy) == 1) Equip(3);
}

frontend::PurchaseResult StoreScript::Buy(int price, const char* boughtKey,
                                          const pw::Ref<pw::SceneObject>& buyButton) {
    using frontend::PurchaseResult;
    // The panel follows the returned result alone. An item already owned hides its button just as
    // a new purchase does, but writes no outcome line.
    const PurchaseResult result = frontend::ChargeAndUnlock(world().prefs(), price, boughtKey);
    switch (result) {
        case PurchaseResult::Bought:
            SetShown(buyButton, false);
            pw::Log::Outcome(std::string("store: ") + boughtKey + " bought for " +
                             std::to_string(price));
            break;
        case PurchaseResult::LowCoins:
            SetShown(Low_Coins_Panel, true);
            break;
        case PurchaseResult::AlreadyOwned:
            SetShown(buyButton, false);
            break;
    }
    return result;
}

void StoreScript::BuySling2() {
    pw::Log::Info("Button Clicked");
    // This test decides only whether the line is logged; Buy is called below whatever the balance
    // is, and its result decides the outcome.
    if (world().prefs().GetInt(PrefKeys::TotalCash) >= frontend::kSling2Price)
        pw::Log::Info("Cash Checked");
    if (Buy(frontend::kSling2Price, PrefKeys::Sling2Buy, Buy2SlingButton) ==
        frontend::PurchaseResult::Bought)
        pw::Log::Info("Purchased");
}

void StoreScript::BuySling3() {
    Buy(frontend::kSling3Price, PrefKeys::Sling3Buy, Buy3SlingButton);
}

void StoreScript::Ok_Btn_Low_Coins() {
    SetShown(Low_Coins_Panel, false);
}

void StoreScript::Ok_Btn_Store_Error() {
    SetShown(Store_Error_Panel, false);
}
