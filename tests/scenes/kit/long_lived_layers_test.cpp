// The run's long-lived layers (settings, adverts and rewarded videos, game
// services, the stand-ins' overlay) come up with whichever scene the run
// starts on, once: a later scene adds no second copy. Started on the menu,
// FREE COINS pays and the services panel signs in; started on the Arcade,
// the revive button revives with the stand-in's video.

#include <ostream>
#include <string>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "ads/secondary_rewarded_video.hpp"
#include "match/game_controller.hpp"
#include "match/scene_names.hpp"
#include "persistence/io.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "scenes/overlays/stand_in_overlay.hpp"

namespace menutest {
namespace {

struct FirstScene {
    const char* first;
    const char* next;  // loaded after it
};

void PrintTo(const FirstScene& c, std::ostream* os) {
    *os << "started on " << c.first << ", then " << c.next;
}

class LongLivedLayers : public FrontEndTest, public ::testing::WithParamInterface<FirstScene> {
  protected:
    // Objects of that component type that are not on their way out.
    template <class T>
    int Count() {
        int n = 0;
        for (const auto& o : world->objects())
            n += !o->pendingRemoval() && o->GetComponent<T>();
        return n;
    }
    void ExpectTheLayers(const std::string& when) {
        EXPECT_TRUE(IO::data) << when;
        EXPECT_TRUE(AdsController::Ads) << when;
        EXPECT_TRUE(RewardVideo::data) << when;
        EXPECT_TRUE(SecondaryRewardedVideo::data) << when;
        EXPECT_TRUE(scenes::StandInOverlay::instance) << when;
        EXPECT_TRUE(dynamic_cast<pw::LocalGameServices*>(world->FindService<pw::GameServices>()))
            << when;
        EXPECT_EQ(Count<AdsController>(), 1) << when;
        EXPECT_EQ(Count<RewardVideo>(), 1) << when;
        EXPECT_EQ(Count<scenes::StandInOverlay>(), 1) << when;
        EXPECT_EQ(Count<IO>(), 1) << when;
    }
};

TEST_P(LongLivedLayers, ComeUpWithTheFirstSceneAndOnlyOnce) {
    const FirstScene& c = GetParam();
    // The slingshots every mode and level asks for, so no scene sends the player away.
    prefs().SetInt(PrefKeys::SlingShot, 1);
    Open(c.first);
    Frame();
    ExpectTheLayers(std::string("on ") + c.first);
    const AdsController* adverts = AdsController::Ads.get();
    Open(c.next);
    Frame();
    ExpectTheLayers(std::string("after ") + c.next);
    EXPECT_EQ(AdsController::Ads.get(), adverts) << "the first scene's adverts live on";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LongLivedLayers,
                         ::testing::Values(FirstScene{SceneNames::kSplash, SceneNames::kMenu},
                                           FirstScene{SceneNames::kMenu, SceneNames::kArcade},
                                           FirstScene{SceneNames::kArcade, SceneNames::kMenu},
                                           FirstScene{SceneNames::kTimeAttack, SceneNames::kMenu},
                                           FirstScene{SceneNames::kDistance, SceneNames::kMenu}),
                         [](const auto& info) {
                             std::string name = info.param.first;
                             return "From" + name.substr(name.find('_') + 1);
                         });

TEST_F(FrontEndTest, StartedOnTheMenuFreeCoinsPayAndTheServicesSignIn) {
    OpenMenu();
    Run(1.0);
    ASSERT_TRUE(Press("Button_Free_Coins"));
    EXPECT_TRUE(RewardVideo::VideoOnScreen());
    Run(6.0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 100);
    ASSERT_TRUE(Press("Button_OK_SuccessReward"));

    ASSERT_TRUE(Press("Button_Open_Services"));
    auto* games = dynamic_cast<pw::LocalGameServices*>(world->FindService<pw::GameServices>());
    ASSERT_TRUE(games);
    Run(3.0);  // the automatic sign-in, 2 s after the panel starts
    EXPECT_GE(games->signInRequests(), 1);
}

}  // namespace
}  // namespace menutest

namespace arcadetest {
namespace {

TEST_F(ArcadeTest, StartedOnTheArcadeTheReviveButtonRevivesWithTheStandInsVideo) {
    StartLevel(1, 1);
    ThrowAtPole();
    ASSERT_TRUE(Active(match().WaitToEndPanel));
    ASSERT_TRUE(Press("Revive_Game"));
    ASSERT_TRUE(RewardVideo::VideoOnScreen());
    ASSERT_TRUE(RunUntil([&] { return !RewardVideo::VideoOnScreen(); }, 400));
    Frames(2);
    EXPECT_FALSE(Active(match().WaitToEndPanel));
    EXPECT_EQ(arcade().currentArrowsCount, 2);
}

}  // namespace
}  // namespace arcadetest
