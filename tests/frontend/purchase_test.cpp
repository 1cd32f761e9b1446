#include "frontend/purchase.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/preference_keys.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/storage/storage_test_helpers.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

using frontend::PurchaseResult;

// The result once the file has answered.
PurchaseResult Settle(pw::PreferenceStore& prefs, pw::PreferenceStore::Ticket ticket) {
    prefs.Flush();
    std::string reason;
    const auto result = frontend::PurchaseOutcome(prefs, ticket, &reason);
    EXPECT_TRUE(result) << "no answer after a flush";
    return result.value_or(PurchaseResult::NotSaved);
}

// In memory and in a file alike: the price is taken only when the balance
// covers it, and only once.
TEST(Purchase, ChargesOnceAndOnlyWhatTheBalanceCovers) {
    struct Case {
        int coins;
        int owned;
        int price;
        PurchaseResult result;
        int coinsAfter;
    };
    const Case cases[] = {
        {299, 0, 300, PurchaseResult::LowCoins, 299},
        {300, 0, 300, PurchaseResult::Bought, 0},
        {650, 0, 600, PurchaseResult::Bought, 50},
        {900, 1, 300, PurchaseResult::AlreadyOwned, 900},
    };
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    for (const bool inFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.coins) + (inFile ? " in a file" : " in memory"));
            std::filesystem::remove(dir.file("preferences.db"));
            auto prefs = inFile ? pw::PreferenceStore::Open(dir.file("preferences.db"))
                                : pw::PreferenceStore::OpenInMemory();
            prefs->SetInt(PrefKeys::TotalCash, c.coins);
            prefs->SetInt(PrefKeys::Sling2Buy, c.owned);
            const auto ticket = frontend::StartPurchase(*prefs, c.price, PrefKeys::Sling2Buy);
            EXPECT_EQ(Settle(*prefs, ticket), c.result);
            EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), c.coinsAfter);
            EXPECT_EQ(prefs->GetInt(PrefKeys::Sling2Buy),
                      c.owned || c.result == PurchaseResult::Bought ? 1 : 0);
        }
    }
}

// Two purchases made on one file by stores that each saw 700 coins: the
// second is checked against what the file holds after the first, so the
// balance cannot go below 0.
TEST(Purchase, TwoPurchasesRacingOnTheStoredBalanceNeverGoBelowZero) {
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    const std::string path = dir.file("preferences.db");
    pw::PreferenceStore::Open(path)->SetInt(PrefKeys::TotalCash, 700);
    auto first = pw::PreferenceStore::Open(path);
    auto second = pw::PreferenceStore::Open(path);
    ASSERT_EQ(second->GetInt(PrefKeys::TotalCash), 700);
    const auto a = frontend::StartPurchase(*first, 600, PrefKeys::Sling3Buy);
    EXPECT_EQ(Settle(*first, a), PurchaseResult::Bought);
    const auto b = frontend::StartPurchase(*second, 300, PrefKeys::Sling2Buy);
    EXPECT_EQ(Settle(*second, b), PurchaseResult::LowCoins);
    // The same slingshot bought twice is charged once.
    const auto c = frontend::StartPurchase(*second, 600, PrefKeys::Sling3Buy);
    EXPECT_EQ(Settle(*second, c), PurchaseResult::AlreadyOwned);
    first.reset();
    second.reset();
    auto file = pw::PreferenceStore::Open(path);
    EXPECT_EQ(file->GetInt(PrefKeys::TotalCash), 100);
    EXPECT_EQ(file->GetInt(PrefKeys::Sling3Buy), 1);
    EXPECT_EQ(file->GetInt(PrefKeys::Sling2Buy), 0);
}

// A purchase the disk refuses is refused whole and never written later:
// the file and the values in memory keep the coins and no slingshot.
TEST(Purchase, APurchaseTheDiskRefusesIsRefusedWholeAndNotRetried) {
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    const std::string path = dir.file("preferences.db");
    auto prefs = pw::PreferenceStore::Open(path);
    prefs->SetInt(PrefKeys::TotalCash, 700);
    ASSERT_TRUE(prefs->Flush());
    pw::PreferenceStore::Ticket ticket;
    {
        pwtest::FileSizeLimit diskFull(0);
        ticket = frontend::StartPurchase(*prefs, 600, PrefKeys::Sling3Buy);
        EXPECT_EQ(Settle(*prefs, ticket), PurchaseResult::NotSaved);
    }
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), 700);
    EXPECT_EQ(prefs->GetInt(PrefKeys::Sling3Buy), 0);
    prefs.reset();  // the end of the run has nothing of it to write
    EXPECT_EQ(log.errors(), 0);
    prefs = pw::PreferenceStore::Open(path);
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), 700);
    EXPECT_EQ(prefs->GetInt(PrefKeys::Sling3Buy), 0);
}

// A store whose file could not be opened keeps coins in memory only: a
// purchase there would be lost at the end of the run, so it is refused.
TEST(Purchase, AStoreWithoutItsFileRefusesPurchases) {
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    auto prefs = pw::PreferenceStore::Open(dir.file("missing-folder/preferences.db"));
    prefs->SetInt(PrefKeys::TotalCash, 900);
    const auto ticket = frontend::StartPurchase(*prefs, 300, PrefKeys::Sling2Buy);
    EXPECT_EQ(Settle(*prefs, ticket), PurchaseResult::NotSaved);
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), 900);
}

}  // namespace
