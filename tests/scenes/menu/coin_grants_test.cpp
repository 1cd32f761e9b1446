// Coins granted while the preference file was busy when the game started
// (another program held a lock on it): the grant is an addition to what
// the file holds, so the stored balance only grows.

#include "ads/reward_grant.hpp"
#include "menu_fixture.hpp"
#include "platform/sdk/raw_sqlite.hpp"

namespace menutest {
namespace {

// One way of earning coins. The grant gets the fixture as well as the world, because one case goes
// through the fixture's input and the other calls the game directly.
struct GrantCase {
    const char* name;
    std::function<void(FrontEndTest&, pw::World&)> grant;
};

void PrintTo(const GrantCase& c, std::ostream* os) {
    *os << c.name;
}

class GrantWhileBusy : public FrontEndTest, public ::testing::WithParamInterface<GrantCase> {
  public:
    // Public because the grant lambdas are not members and cannot reach the fixture's protected
    // Tap.
    void TapA() { Tap(pw::Key::A); }
};

TEST_P(GrantWhileBusy, AddsToTheStoredBalance) {
    prefs().SetInt(PrefKeys::TotalCash, 1000);
    ASSERT_TRUE(prefs().Flush());
    // The first world must let go of its store before the other connection takes the lock;
    // NewWorld would do so too late.
    world.reset();
    auto other = std::make_unique<pwtest::RawSqlite>(dir.file("preferences.db"));
    other->Run("BEGIN EXCLUSIVE");
    NewWorld();
    // Reading 0 instead of 1000 shows that this run does not know the stored balance, so writing
    // back its own total would leave 100.
    ASSERT_EQ(prefs().GetInt(PrefKeys::TotalCash), 0) << "the file was expected busy";
    OpenMenu();
    GetParam().grant(*this, *world);
    other->Run("COMMIT");
    other.reset();
    ASSERT_TRUE(prefs().Flush());
    // 1000 from the file plus the 100 granted while it was locked.
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 1100);
    world.reset();
    pwtest::LogCapture quiet;
    // A store opened afresh reads the file, so the sum is on disk and not just in the last world's
    // memory.
    EXPECT_EQ(pw::PreferenceStore::Open(dir.file("preferences.db"))->GetInt(PrefKeys::TotalCash),
              1100);
}

INSTANTIATE_TEST_SUITE_P(Grants, GrantWhileBusy,
                         ::testing::Values(GrantCase{"AKey",
                                                     [](FrontEndTest& t, pw::World&) {
                                                         static_cast<GrantWhileBusy&>(t).TapA();
                                                     }},
                                           GrantCase{"RewardedVideo",
                                                     [](FrontEndTest&, pw::World& w) {
                                                         reward::Grant(w, RewardPurpose::Coins);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
