#pragma once
// Buying a slingshot: the coins and the bought flag change together or
// not at all.

#include <string_view>

namespace pw {
class PreferenceStore;
}

namespace frontend {

enum class PurchaseResult {
    Bought,
    LowCoins,      // the balance is below the price; nothing written
    AlreadyOwned,  // the flag is set already; nothing charged
    WriteFailed,   // the store refused a write; nothing changed
};

// Charges `price` from "TotalCash" and sets `boughtKey` to 1. The flag is
// written only once the charge is on the disk; when the flag's write is
// refused, the charge is put back.
PurchaseResult ChargeAndUnlock(pw::PreferenceStore& prefs, int price, std::string_view boughtKey);

}  // namespace frontend
