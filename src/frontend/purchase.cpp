#include "frontend/purchase.hpp"

#include "persistence/preference_keys.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"

namespace frontend {

PurchaseResult ChargeAndUnlock(pw::PreferenceStore& prefs, int price, std::string_view boughtKey) {
    if (prefs.GetInt(boughtKey) == 1) return PurchaseResult::AlreadyOwned;
    const int balance = prefs.GetInt(PrefKeys::TotalCash);
    if (balance < price) return PurchaseResult::LowCoins;

    // The store's writes report nothing: a refused one leaves the old value,
    // so each is read back.
    const int charged = balance - price;
    prefs.SetInt(PrefKeys::TotalCash, charged);
    if (prefs.GetInt(PrefKeys::TotalCash) != charged) {
        pw::Log::Warning("purchase refused: the coins could not be written");
        return PurchaseResult::WriteFailed;
    }
    prefs.SetInt(boughtKey, 1);
    if (prefs.GetInt(boughtKey) != 1) {
        prefs.SetInt(PrefKeys::TotalCash, balance);
        pw::Log::Warning("purchase refused: the slingshot could not be written");
        return PurchaseResult::WriteFailed;
    }
    return PurchaseResult::Bought;
}

}  // namespace frontend
