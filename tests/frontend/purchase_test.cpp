/*
 * Exercises buying an item with coins from a preference store. The first test checks outcome and
 * balance in memory; the second follows one purchase to disk, through a refused write and a later
 * one that succeeds.
 */
#include "frontend/purchase.hpp"

#include <gtest/gtest.h>

#include "persistence/preference_keys.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/storage/storage_test_helpers.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

using frontend::PurchaseResult;

TEST(Purchase, ChargesOnceAndOnlyWhatTheBalanceCovers) {
    struct Case {
        int coins;
        int owned;
        int price;
        PurchaseResult result;
        int coinsAfter;
    };
    // One coin short refuses and leaves 299, while exactly 300 buys and leaves 0. An item already
    // owned is not charged again, so 900 stays 900.
    const Case cases[] = {
        {299, 0, 300, PurchaseResult::LowCoins, 299},
        {300, 0, 300, PurchaseResult::Bought, 0},
        {650, 0, 600, PurchaseResult::Bought, 50},
        {900, 1, 300, PurchaseResult::AlreadyOwned, 900},
    };
    for (const Case& c : cases) {
        auto prefs = pw::PreferenceStore::OpenInMemory();
        prefs->SetInt(PrefKeys::TotalCash, c.coins);
        prefs->SetInt(PrefKeys::Sling2Buy, c.owned);
        EXPECT_EQ(frontend::ChargeAndUnlock(*prefs, c.price, PrefKeys::Sling2Buy), c.result)
            << c.coins;
        EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), c.coinsAfter) << c.coins;
        EXPECT_EQ(prefs->GetInt(PrefKeys::Sling2Buy),
                  c.owned || c.result == PurchaseResult::Bought ? 1 : 0);
    }
}

// The charge and the flag reach the file as one: while the disk refuses
// them, the file keeps both old values; once it takes them, both new ones.
TEST(Purchase, TheFileHoldsTheChargeAndTheFlagTogetherOrNeither) {
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    const std::string path = dir.file("preferences.db");
    auto prefs = pw::PreferenceStore::Open(path);
    prefs->SetInt(PrefKeys::TotalCash, 700);
    // Gets 700 into the file first, so that there is a known old value to find after the refused
    // write.
    ASSERT_TRUE(prefs->Flush());
    {
        pwtest::FileSizeLimit diskFull(0);
        // The purchase counts as bought although the disk is full: the result reflects the values
        // held by the store, not the file.
        EXPECT_EQ(frontend::ChargeAndUnlock(*prefs, 600, PrefKeys::Sling3Buy),
                  PurchaseResult::Bought);
        EXPECT_FALSE(prefs->Flush());
        // A second store reads the file itself, since the first one already holds the new values.
        auto file = pw::PreferenceStore::Open(path);
        EXPECT_EQ(file->GetInt(PrefKeys::TotalCash), 700);
        EXPECT_EQ(file->GetInt(PrefKeys::Sling3Buy), 0);
    }
    prefs.reset();  // the quit writes what was kept
    prefs = pw::PreferenceStore::Open(path);
    // 700 - 600 = 100, written without a second charge.
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), 100);
    EXPECT_EQ(prefs->GetInt(PrefKeys::Sling3Buy), 1);
}

}  // namespace
