/*
 * Turns a purchase into one conditional group of writes and later translates the store's answer
 * into a result. StartPurchase returns a ticket, and PurchaseOutcome is polled with it until there
 * is an answer.
 */
#include "frontend/purchase.hpp"

#include "persistence/preference_keys.hpp"

namespace frontend {

namespace {

// The order of the conditions in the purchase's write.
enum Condition { kNotOwned = 0, kCoversPrice = 1 };

}  // namespace

pw::PreferenceStore::Ticket StartPurchase(pw::PreferenceStore& prefs, int price,
                                          std::string_view boughtKey) {
    pw::PreferenceStore::Group purchase;
    // The two conditions must be added in the order of the Condition enum, since a refusal is told
    // apart by its index alone. With 450 coins and a price of 300, the group leaves 150 and sets
    // the flag.
    purchase.RequireNot(boughtKey, 1)
        .RequireAtLeast(PrefKeys::TotalCash, price)
        .AddInt(PrefKeys::TotalCash, -price)
        .SetInt(boughtKey, 1);
    return prefs.Try(std::move(purchase));
}

std::optional<PurchaseResult> PurchaseOutcome(pw::PreferenceStore& prefs,
                                              pw::PreferenceStore::Ticket ticket,
                                              std::string* reason) {
    using Kind = pw::PreferenceStore::Outcome::Kind;
    const auto outcome = prefs.TakeOutcome(ticket);
    if (!outcome) return std::nullopt;
    switch (outcome->kind) {
        case Kind::Written:
            return PurchaseResult::Bought;
        case Kind::Refused:
            return outcome->condition == kNotOwned ? PurchaseResult::AlreadyOwned
                                                   : PurchaseResult::LowCoins;
        case Kind::Failed:
            break;
    }
    *reason = outcome->reason;
    // Only this path writes *reason, so the pointer must be valid.
    return PurchaseResult::NotSaved;
}

}  // namespace frontend
