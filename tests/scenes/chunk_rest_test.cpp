// The pieces of the real breakables as the Arcade builds them: every piece
// lands and is asleep a second after it lands (all but a few, which lie on
// a pile that is still settling), and until it lands it flies exactly as a
// plain body with the same push would (the landing grip changes nothing of
// the flight).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "mode_scene_fixture.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenery/chunk_settle.hpp"
#include "scenery/destruction.hpp"

namespace {

using arcadetest::ArcadeTest;

// One level of each scenery group.
struct GroupCase {
    const char* name;
    int level;
};
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}
const GroupCase kGroups[] = {
    {"Bottles", 9},
    {"Watermelons", 10},
    {"TvSets", 4},
    {"Plates", 5},
};

class ChunkRest : public ArcadeTest, public ::testing::WithParamInterface<GroupCase> {
  protected:
    struct Piece {
        pw::Ref<pw::SceneObject> object;
        pw::Ref<pw::Rigidbody> body;
        pw::Ref<ChunkSettle> settle;
    };

    // Builds the level and, before the first knock can come, breaks every
    // breakable in it at once, keeping the pieces. `beforeBreak` may change
    // the pieces first.
    std::vector<Piece> BreakAll(int level, const std::function<void(Piece&)>& beforeBreak = {}) {
        StartLevel(level);
        std::vector<pw::Ref<destruction>> broken;
        for (const auto& o : world->FindAllWithTag(Arrow::kTagPickup)) {
            if (auto parts = o->GetComponent<destruction>()) broken.push_back(parts);
        }
        std::vector<Piece> pieces;
        for (const auto& parts : broken) {
            for (const auto& chunk : parts->Chunks) {
                Piece p{chunk, chunk->GetComponent<pw::Rigidbody>(),
                        chunk->GetComponent<ChunkSettle>()};
                if (beforeBreak) beforeBreak(p);
                pieces.push_back(p);
            }
        }
        for (const auto& parts : broken) {
            parts->DestroyAftertime = false;
            parts->Crushing();
        }
        return pieces;
    }
};

TEST_P(ChunkRest, PiecesAreAsleepASecondAfterTheyLand) {
    const std::vector<Piece> pieces = BreakAll(GetParam().level);
    ASSERT_FALSE(pieces.empty());
    const double brokeAt = world->time().time;
    // For each piece: whether it was asleep one second after its landing.
    std::vector<int> asleepAfterLanding(pieces.size(), -1);
    const double horizon = 4.0;
    while (world->time().time - brokeAt < horizon) {
        Frame();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            ASSERT_TRUE(p.body && p.settle);
            if (asleepAfterLanding[i] >= 0 || !p.settle->landed()) continue;
            if (world->time().time - p.settle->landedAt() >= 1.0)
                asleepAfterLanding[i] = p.body->IsSleeping() ? 1 : 0;
        }
    }
    int landed = 0, asleep = 0;
    for (const int a : asleepAfterLanding) {
        landed += a >= 0;
        asleep += a == 1;
    }
    EXPECT_EQ(landed, static_cast<int>(pieces.size())) << "every piece lands within 3 s";
    // At most one in ten awake a second after landing.
    EXPECT_GE(asleep * 10, landed * 9) << asleep << " of " << landed << " asleep";
}

TEST_P(ChunkRest, UntilAPieceLandsItFliesAsAPlainBodyWould) {
    constexpr int kFrames = 15;  // 0.3 s
    // Each piece's path as built, and whether it had landed by each frame.
    std::vector<std::vector<pw::Vector3>> built;
    std::vector<std::vector<bool>> landed;
    {
        const std::vector<Piece> pieces = BreakAll(GetParam().level);
        built.resize(pieces.size());
        landed.resize(pieces.size());
        for (int f = 0; f < kFrames; ++f) {
            Frame();
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                built[i].push_back(pieces[i].body->position());
                landed[i].push_back(pieces[i].settle->landed());
            }
        }
    }
    // The same break in a fresh world whose pieces are plain bodies: no
    // landing grip, and a body's usual sleep settings.
    const std::vector<Piece> plain = BreakAll(GetParam().level, [](Piece& p) {
        p.settle->SetEnabled(false);
        p.body->SetSleepSpeeds(pw::Rigidbody::kDefaultSleepLinearSpeed,
                               pw::Rigidbody::kDefaultSleepAngularSpeed);
        p.body->SetSleepDelay(pw::Rigidbody::kDefaultSleepDelay);
    });
    ASSERT_EQ(plain.size(), built.size());
    std::vector<pw::Vector3> start(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        start[i] = plain[i].body->position();
    int compared = 0;
    float travelled = 0.0f;
    for (int f = 0; f < kFrames; ++f) {
        Frame();
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (landed[i][f]) continue;
            const pw::Vector3 at = plain[i].body->position();
            EXPECT_LT((at - built[i][f]).magnitude(), 1e-4f)
                << "piece " << i << " at frame " << f << " flies another way";
            ++compared;
            if (f == kFrames - 1) travelled += (at - start[i]).magnitude();
        }
    }
    // The comparison covers real flight: most pieces still in the air, and
    // well away from where they started.
    EXPECT_GT(compared, kFrames * static_cast<int>(plain.size()) / 2);
    EXPECT_GT(travelled, 0.3f * static_cast<float>(plain.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Groups, ChunkRest, ::testing::ValuesIn(kGroups));

}  // namespace
