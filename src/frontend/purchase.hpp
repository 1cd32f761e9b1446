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
};

// Charges `price` from "TotalCash" and sets `boughtKey` to 1, as one group
// of writes: the file never holds one without the other (a refused group is
// kept and written whole once the file takes it).
PurchaseResult ChargeAndUnlock(pw::PreferenceStore& prefs, int price, std::string_view boughtKey);

}  // namespace frontend
