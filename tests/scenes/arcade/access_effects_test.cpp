// What the accessibility settings change in a level as it is played: the
// camera shake of a ring hit (only the drawn view moves, and not at all with
// the shake off), the storm's strike (a full-scene flash and a bright bolt,
// or with less flashing a soft dimming and no bolt), and the band colours
// of the rings, the miniature target and the score pop-up.

#include <algorithm>
#include <cmath>
#include <vector>

#include "modes/common/score_bands.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/render_settings.hpp"
#include "scenery/lightning.hpp"
#include "scenes/kit/band_palette.hpp"
#include "scenes/kit/storm.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

// The first object of that name, shown or hidden.
pw::Ref<pw::SceneObject> AnyNamed(const pw::World& world, const std::string& name) {
    for (const auto& o : world.objects())
        if (o->name() == name && !o->pendingRemoval()) return o->self();
    return {};
}
template <class T>
T* AnyComponent(const pw::World& world) {
    for (const auto& o : world.objects())
        if (auto c = o->GetComponent<T>()) return c.get();
    return nullptr;
}

// Notes, after every frame, how far the main camera's drawn view is off its
// place, and where the camera object itself stands.
class ShakeProbe : public pw::Component {
  public:
    std::vector<float> offsets;
    std::vector<pw::Vector3> positions;

  protected:
    void OnAfterFrame() override {
        if (auto camera = pw::Camera::main(world())) {
            offsets.push_back(camera->shakeOffset.magnitude());
            positions.push_back(camera->transform().position());
        }
    }
};

struct ShakeCase {
    const char* name;
    bool shake;
};
void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.name;
}

class HitShake : public ArcadeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(HitShake, MovesTheDrawnViewOnlyAndOnlyWhenOn) {
    LevelOptions options;
    const bool shake = GetParam().shake;
    options.beforeLoad = [shake](pw::World& w) {
        w.Service<pw::AccessSettings>().cameraShake = shake;
    };
    StartLevel(1, options);
    auto probe = world->CreateObject("ShakeProbe")->AddComponent<ShakeProbe>();
    ThrowAtRing(10);
    ASSERT_EQ(hits(), 1);
    const float most = *std::max_element(probe->offsets.begin(), probe->offsets.end());
    if (shake) {
        EXPECT_GT(most, 0.01f) << "a hit shakes the view";
        EXPECT_LE(most, 0.06f) << "by a few centimetres";
    } else {
        EXPECT_EQ(most, 0.0f) << "the view never moves";
    }
    // Over by the time the next stone is loaded.
    EXPECT_EQ(probe->offsets.back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, HitShake,
                         ::testing::Values(ShakeCase{"ShakeOn", true},
                                           ShakeCase{"ShakeOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shake is drawn only: the same throws with it on and off leave the
// camera object on the same path, frame for frame.
TEST_F(ArcadeTest, ShakingChangesNoPositionTheGameComputes) {
    std::vector<std::vector<pw::Vector3>> paths;
    for (const bool shake : {true, false}) {
        LevelOptions options;
        options.beforeLoad = [shake](pw::World& w) {
            w.Service<pw::AccessSettings>().cameraShake = shake;
        };
        StartLevel(1, options);
        auto probe = world->CreateObject("ShakeProbe")->AddComponent<ShakeProbe>();
        ThrowAtRing(10);
        paths.push_back(probe->positions);
    }
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (std::size_t i = 0; i < paths[0].size(); ++i)
        ASSERT_LT((paths[0][i] - paths[1][i]).magnitude(), 1e-5f) << "frame " << i;
}

// ---- The storm's strike ----------------------------------------------------

float Brightness(const pw::RenderSettings& s) {
    return s.ambientColor.r + s.ambientColor.g + s.ambientColor.b + s.lightColor.r +
           s.lightColor.g + s.lightColor.b;
}

struct StrikeCase {
    const char* name;
    bool reduceFlashing;
};
void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

class Strike : public ArcadeTest, public ::testing::WithParamInterface<StrikeCase> {
  protected:
    // The bolt's draws among what a camera turned towards it sees.
    int BoltDraws(pw::Camera& eye) {
        std::vector<const pw::Material*> bolt;
        for (int i = 0;; ++i) {
            auto part = AnyNamed(*world, "Bolt" + std::to_string(i));
            if (!part) break;
            bolt.push_back(&part->GetComponent<pw::MeshRenderer>()->drawnMaterial());
        }
        queue_.Build(*world, eye);
        int count = 0;
        for (const auto* list : {&queue_.opaque(), &queue_.transparentMeshes()})
            for (const auto& draw : *list)
                count += std::count(bolt.begin(), bolt.end(), draw.material) > 0;
        return count;
    }

  private:
    pw::RenderQueue queue_;
};

// Level 9 rains. Its lightning is made to strike at once, every half second
// or so, and the scene is watched through a camera turned to the bolt.
TEST_P(Strike, IsAFlashOrASoftDimming) {
    const bool soft = GetParam().reduceFlashing;
    LevelOptions options;
    options.beforeLoad = [soft](pw::World& w) {
        w.Service<pw::AccessSettings>().reduceFlashing = soft;
    };
    options.afterLoad = [](pw::World& w) {
        auto* lightning = AnyComponent<Lightning>(w);
        ASSERT_NE(lightning, nullptr);
        lightning->lightningOffMin = lightning->lightningOffMax = 0.3f;
        lightning->soundDelayMin = lightning->soundDelayMax = 0.3f;
        lightning->lightningOnMin = lightning->lightningOnMax = 0.1f;
    };
    StartLevel(9, options);
    // A fresh routine, waiting the short pauses from now.
    auto* lightning = AnyComponent<Lightning>(*world);
    ASSERT_NE(lightning, nullptr);
    lightning->SetEnabled(false);
    lightning->SetEnabled(true);
    auto eye = world->CreateObject("BoltWatcher")->AddComponent<pw::Camera>();
    eye->transform().SetPosition({0, 20, 0});
    eye->transform().LookAt({-150, 60, 30});
    eye->SetEnabled(false);  // looked through by the test only

    auto flash = AnyNamed(*world, scenes::kFlashName);
    ASSERT_TRUE(flash);
    const pw::RenderSettings& light = world->Service<pw::RenderSettings>();
    const float usual = Brightness(light);
    float brightest = usual, darkest = usual, biggestStep = 0.0f, last = usual;
    int struck = 0, boltSeen = 0;
    for (int i = 0; i < 150; ++i) {
        Frame();
        const float now = Brightness(light);
        brightest = std::max(brightest, now);
        darkest = std::min(darkest, now);
        biggestStep = std::max(biggestStep, std::abs(now - last));
        last = now;
        if (flash->activeSelf()) {
            ++struck;
            boltSeen += BoltDraws(*eye) > 0;
        }
    }
    ASSERT_GT(struck, 0) << "the lightning struck";
    if (!soft) {
        EXPECT_GT(brightest, usual + 1.0f) << "the whole scene flashes";
        EXPECT_EQ(boltSeen, struck) << "the bolt shows through every strike";
        return;
    }
    EXPECT_LE(brightest, usual + 1e-5f) << "nothing is ever brighter than the usual light";
    EXPECT_LT(darkest, usual * 0.9f) << "a strike dims the scene";
    // From full light to the deepest (a quarter less) takes many frames.
    EXPECT_LT(biggestStep, usual * 0.25f / 5) << "the dimming fades, it does not jump";
    EXPECT_EQ(boltSeen, 0) << "no bolt is drawn";
    // Once the strikes stop the light comes back as it was.
    lightning->SetEnabled(false);
    flash->SetActive(false);
    Frames(60);
    EXPECT_NEAR(Brightness(light), usual, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Settings, Strike,
                         ::testing::Values(StrikeCase{"UsualFlash", false},
                                           StrikeCase{"ReduceFlashing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The band colours --------------------------------------------------------

struct PaletteCase {
    const char* name;
    bool colourBlind;
};
void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << c.name;
}

class BandColours : public ArcadeTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(BandColours, ReachTheMiniatureThePopUpAndTheRings) {
    const bool colourBlind = GetParam().colourBlind;
    LevelOptions options;
    options.beforeLoad = [colourBlind](pw::World& w) {
        w.Service<pw::AccessSettings>().colourBlindPalette = colourBlind;
    };
    StartLevel(1, options);
    const scenes::BandPalette& want =
        colourBlind ? scenes::ColourBlindBandPalette() : scenes::UsualBandPalette();
    const auto same = [](pw::Color a, pw::Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
               std::abs(a.b - b.b) < 1e-3f;
    };
    // The miniature's centre band and each sector image, outer first.
    auto miniature = AnyNamed(*world, "TargetUI");
    ASSERT_TRUE(miniature);
    auto centre = miniature->FindChild("Band4");
    ASSERT_TRUE(centre);
    EXPECT_TRUE(same(centre->GetComponent<pw::UiImage>()->color, want.bands[0]));
    ASSERT_EQ(arcade().sectorSprites.size(), 5u);
    for (int band = 0; band < 5; ++band)
        EXPECT_TRUE(same(arcade().sectorSprites[band]->color, want.bands[4 - band])) << band;
    // The pop-up of a hit in the 10 ring shows the best band's colour.
    ThrowAtRing(10);
    ASSERT_EQ(hits(), 1);
    EXPECT_TRUE(same(arcade().pop_t_targetScore->color, want.bands[0]));
    if (colourBlind) {
        // The 10 and the 1 of the board in the palette's first and last.
        auto rings = arcade().target->FindChild("Rings");
        ASSERT_TRUE(rings);
        EXPECT_TRUE(
            same(rings->FindChild("10")->GetComponent<pw::MeshRenderer>()->color(), want.bands[0]));
        EXPECT_TRUE(
            same(rings->FindChild("1")->GetComponent<pw::MeshRenderer>()->color(), want.bands[4]));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, BandColours,
                         ::testing::Values(PaletteCase{"Usual", false},
                                           PaletteCase{"ColourBlind", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arcadetest
