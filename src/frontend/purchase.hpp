#pragma once
// Buying a slingshot: the price is taken from the stored balance and the
// bought flag set in one write that checks the balance and the flag as the
// file holds them, so a balance never goes below 0 and nothing is charged
// twice. The write is made off the game's thread: its result comes a frame
// or so later.

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/preference_store.hpp"

namespace frontend {

enum class PurchaseResult {
    Bought,
    LowCoins,      // the stored balance is below the price; nothing written
    AlreadyOwned,  // the flag is set already; nothing charged
    NotSaved,      // the file did not take the write: nothing charged, nothing bought
};

// Starts the purchase of `boughtKey` for `price` coins.
pw::PreferenceStore::Ticket StartPurchase(pw::PreferenceStore& prefs, int price,
                                          std::string_view boughtKey);
// The result of the purchase, once the file has answered; for NotSaved,
// `*reason` says why.
std::optional<PurchaseResult> PurchaseOutcome(pw::PreferenceStore& prefs,
                                              pw::PreferenceStore::Ticket ticket,
                                              std::string* reason);

}  // namespace frontend
