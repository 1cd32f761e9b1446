#include "frontend/purchase.hpp"

#include "persistence/preference_keys.hpp"
#include "platform/storage/preference_store.hpp"

namespace frontend {

PurchaseResult ChargeAndUnlock(pw::PreferenceStore& prefs, int price, std::string_view boughtKey) {
    if (prefs.GetInt(boughtKey) == 1) return PurchaseResult::AlreadyOwned;
    if (prefs.GetInt(PrefKeys::TotalCash) < price) return PurchaseResult::LowCoins;
    // One group: the file gets the charge and the flag together or neither,
    // and the charge is a subtraction from what the file holds, so coins
    // earned by another copy of the game meanwhile are kept.
    pw::PreferenceStore::Group purchase;
    purchase.AddInt(PrefKeys::TotalCash, -price).SetInt(boughtKey, 1);
    prefs.Apply(purchase);
    return PurchaseResult::Bought;
}

}  // namespace frontend
