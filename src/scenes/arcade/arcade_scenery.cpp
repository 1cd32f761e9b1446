/*
 * Registers the templates the Arcade's scenery is made from and counts what each group holds. Both
 * work from the same group table: registration gives each entry a factory that builds a root
 * object with the placements under it, while counting needs no world.
 */
#include "scenes/arcade/arcade_scenery.hpp"

#include "scenes/arcade/scenery_groups.hpp"
#include "scenes/kit/breakables.hpp"
#include "scenes/kit/environment_pieces.hpp"
#include "scenes/kit/scenery_props.hpp"

namespace scenes::arcade {
namespace {

// Recurses into what each placement carries: a table with two bottles adds one table and two
// bottles.
void Count(std::span<const Placement> placements, std::map<std::string, int>& counts) {
    for (const Placement& p : placements) {
        ++counts[p.templateName];
        Count(p.load, counts);
    }
}

}  // namespace

std::string SceneryGroupTemplate(int index) {
    return "LevelData" + std::to_string(index);
}

void RegisterArcadeScenery(pw::World& world) {
    RegisterBreakables(world);
    RegisterSceneryProps(world);
    RegisterEnvironmentPieces(world, kEnvironment1, kEnvironment2);
    const auto groups = SceneryGroups();
    for (int i = 0; i < kSceneryGroupCount; ++i) {
        const std::string name = SceneryGroupTemplate(i);
        const SceneryGroup& group = groups[static_cast<std::size_t>(i)];
        // The factory can run after this function has returned, so it copies `name`; `group` may
        // be held by reference because the table behind the span is a static that is built once.
        world.RegisterTemplate(name, [name, &group](pw::World& w) {
            auto root = w.CreateObject(name);
            root->transform().SetPosition(group.position);
            root->transform().SetLocalScale(pw::Vector3::one() * kSceneryScale);
            PlaceAll(w, group.placements, root);
            return root;
        });
    }
}

std::map<std::string, int> SceneryGroupContents(int index) {
    std::map<std::string, int> counts;
    if (index < 0 || index >= kSceneryGroupCount) return counts;
    Count(SceneryGroups()[static_cast<std::size_t>(index)].placements, counts);
    return counts;
}

}  // namespace scenes::arcade
