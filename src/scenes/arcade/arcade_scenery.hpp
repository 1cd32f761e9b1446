#pragma once
// The Arcade's scenery content: the eighteen scenery groups
// ("LevelData0".."LevelData17") the level table copies, the props and
// breakable objects they are made of, and the two backdrop pieces that the
// scene's `EnvironmentScript` places.

#include <map>
#include <string>

#include "platform/core/world.hpp"

namespace scenes::arcade {

inline constexpr int kSceneryGroupCount = 18;
// "LevelData0".."LevelData17".
std::string SceneryGroupTemplate(int index);
inline constexpr const char* kEnvironment1 = "Environment1";  // a farm meadow
inline constexpr const char* kEnvironment2 = "Environment2";  // an autumn village

// Registers the stand-ins, the prop templates, the 18 groups and the two environment pieces.
void RegisterArcadeScenery(pw::World& world);

// What group `index` holds, for tests: counts by template name ("Bottle" -> 3, ...),
// the supports and what they carry alike. Empty for an index outside 0..17.
std::map<std::string, int> SceneryGroupContents(int index);

}  // namespace scenes::arcade
