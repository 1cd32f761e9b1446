#pragma once
// What the broken-Arcade benchmarks share: the level with the most loose
// pieces once everything in it is broken, breaking every breakable of a
// loaded level (keeping the pieces), counting the pieces still awake (and of
// those the ones still in the air) and timing their sleep after landing.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenery/chunk_settle.hpp"
#include "scenery/destruction.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/arrow.hpp"

namespace brokenlevel {

// Loads Arcade level `level` into `world` (its help panel skipped, the
// slingshot it requires chosen, as a player who bought it would have).
inline void Load(pw::World& world, int level) {
    world.prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
    if (const auto sling = frontend::RequiredSlingshot(frontend::kModeArcade, level))
        world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
    GameManager::Instance().selected_level = level;
    scenes::RegisterScenes(world);
    world.LoadSceneNow("1_Arcade");
}

// Breaks every breakable in the scene, keeping the pieces for the
// measurement; the breakables broken.
inline std::vector<pw::Ref<destruction>> BreakAll(pw::World& world) {
    std::vector<pw::Ref<destruction>> broken;
    for (const auto& o : world.FindAllWithTag(Arrow::kTagPickup)) {
        if (auto parts = o->GetComponent<destruction>()) {
            parts->DestroyAftertime = false;
            parts->Crushing();
            broken.push_back(parts);
        }
    }
    return broken;
}

inline int ChunkCount(const std::vector<pw::Ref<destruction>>& broken) {
    int chunks = 0;
    for (const auto& parts : broken)
        chunks += parts ? static_cast<int>(parts->Chunks.size()) : 0;
    return chunks;
}

// The pieces of `broken` that the physics still moves (not asleep).
inline int AwakeChunks(const std::vector<pw::Ref<destruction>>& broken) {
    int awake = 0;
    for (const auto& parts : broken) {
        if (!parts) continue;
        for (const auto& chunk : parts->Chunks) {
            const pw::SceneObject* c = chunk.get();
            const auto body = c ? c->GetComponent<pw::Rigidbody>() : nullptr;
            if (body && body->isSimulated() && !body->IsSleeping()) ++awake;
        }
    }
    return awake;
}

// The pieces of `broken` that have not come down yet: awake and not landed.
inline int FlyingChunks(const std::vector<pw::Ref<destruction>>& broken) {
    int flying = 0;
    for (const auto& parts : broken) {
        if (!parts) continue;
        for (const auto& chunk : parts->Chunks) {
            const pw::SceneObject* c = chunk.get();
            const auto body = c ? c->GetComponent<pw::Rigidbody>() : nullptr;
            const auto settle = c ? c->GetComponent<ChunkSettle>() : nullptr;
            if (body && body->isSimulated() && !body->IsSleeping() && settle && !settle->landed())
                ++flying;
        }
    }
    return flying;
}

// Seconds from each piece's landing to its falling asleep, for the pieces
// that have done both; `Note` after every frame.
class SleepAfterLanding {
  public:
    void Note(const pw::World& world, const std::vector<pw::Ref<destruction>>& broken) {
        for (const auto& parts : broken) {
            if (!parts) continue;
            for (const auto& chunk : parts->Chunks) {
                const pw::SceneObject* c = chunk.get();
                if (!c || std::find(seen_.begin(), seen_.end(), c) != seen_.end()) continue;
                const auto body = c->GetComponent<pw::Rigidbody>();
                const auto settle = c->GetComponent<ChunkSettle>();
                if (!body || !settle || !settle->landed() || !body->isSimulated() ||
                    !body->IsSleeping())
                    continue;
                seen_.push_back(c);
                seconds_.push_back(world.time().time - settle->landedAt());
            }
        }
    }
    // The `fraction` quantile by nearest rank; 0 before any piece has slept.
    double Quantile(double fraction) const {
        if (seconds_.empty()) return 0.0;
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }

  private:
    std::vector<const pw::SceneObject*> seen_;
    std::vector<double> seconds_;
};

// The Arcade level whose breakables hold the most pieces (worked out once,
// headless, so it follows the scenery groups as they change).
inline int HeaviestLevel() {
    static const int heaviest = [] {
        pw::Log::SetStderrEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench-heaviest";
        std::filesystem::create_directories(folder);
        int best = 1, most = -1;
        for (int level = 1; level <= arcade::kLevelCount; ++level) {
            pw::World world;
            world.SetDataFolder(folder.string());
            Load(world, level);
            world.Frame(0.02);
            int chunks = 0;
            for (const auto& o : world.FindAllWithTag(Arrow::kTagPickup)) {
                if (auto parts = o->GetComponent<destruction>())
                    chunks += static_cast<int>(parts->Chunks.size());
            }
            if (chunks > most) most = chunks, best = level;
        }
        return best;
    }();
    return heaviest;
}

}  // namespace brokenlevel
