#include "frontend/store_script.hpp"

#include <string>

#include "frontend/slingshot_rules.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/run_options.hpp"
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
    FinishPurchase();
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

// The purchase is written off the game's thread; its result is shown in
// the frame the file's answer arrives (a frame or so later), so a frame
// never waits for the disk.
void StoreScript::Buy(int price, const char* boughtKey, const pw::Ref<pw::SceneObject>& buyButton,
                      bool logSteps) {
    if (logSteps) pw::Log::Info("Button Clicked");
    if (pending_) return;  // one purchase at a time: a second press charges nothing
    pending_ = PendingPurchase{frontend::StartPurchase(world().prefs(), price, boughtKey), price,
                               boughtKey, &buyButton, logSteps};
    FinishPurchase();
}

void StoreScript::FinishPurchase() {
    using frontend::PurchaseResult;
    if (!pending_) return;
    // A repeatable run waits for the disk's answer, so the purchase lands in
    // the frame of the press on every run of the same replay.
    if (world().Service<pw::RunOptions>().repeatable) world().prefs().Flush();
    std::string reason;
    const auto result = frontend::PurchaseOutcome(world().prefs(), pending_->ticket, &reason);
    if (!result) return;
    const PendingPurchase purchase = *pending_;
    pending_.reset();
    if (purchase.logSteps && *result != PurchaseResult::LowCoins) pw::Log::Info("Cash Checked");
    switch (*result) {
        case PurchaseResult::Bought:
            SetShown(*purchase.buyButton, false);
            pw::Log::Outcome(std::string("store: ") + purchase.boughtKey + " bought for " +
                             std::to_string(purchase.price));
            if (purchase.logSteps) pw::Log::Info("Purchased");
            break;
        case PurchaseResult::LowCoins:
            SetShown(Low_Coins_Panel, true);
            break;
        case PurchaseResult::AlreadyOwned:
            SetShown(*purchase.buyButton, false);
            break;
        case PurchaseResult::NotSaved:
            SetShown(Store_Error_Panel, true);
            pw::Log::Warning(std::string("store: the purchase of ") + purchase.boughtKey +
                             " could not be saved (" + reason +
                             "); nothing was charged and nothing bought");
            break;
    }
}

void StoreScript::BuySling2() {
    Buy(frontend::kSling2Price, PrefKeys::Sling2Buy, Buy2SlingButton, true);
}

void StoreScript::BuySling3() {
    Buy(frontend::kSling3Price, PrefKeys::Sling3Buy, Buy3SlingButton, false);
}

void StoreScript::Ok_Btn_Low_Coins() {
    SetShown(Low_Coins_Panel, false);
}

void StoreScript::Ok_Btn_Store_Error() {
    SetShown(Store_Error_Panel, false);
}
