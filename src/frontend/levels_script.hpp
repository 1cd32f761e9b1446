#pragma once
// `LevelsScript`: the Arcade level list in the menu. At start it opens the
// buttons of the unlocked levels (and the next one to play), spins the
// wheel of the last open one only, and reports the Arcade achievement to a
// signed-in player; a level button starts "1_Arcade" at its level behind
// the loading cover.

#include <memory>
#include <vector>

#include "scenery/rotate.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
struct SceneLoad;
}

class LevelsScript : public pw::Component {
  public:
    // The spinning part of a level button's "Wheel" child.
    using Wheel = Rotate;
    static constexpr const char* kWheelChild = "Wheel";
    static constexpr const char* kNumberChild = "Number";
    static constexpr double kAchievementProgress = 100.0;

    pw::Ref<pw::SceneObject> LoadingScreen;
    // The level buttons in level order: element 0 is level 1. Each is placed
    // locked (not interactable, "Number" hidden, wheel still).
    std::vector<pw::Ref<pw::SceneObject>> levels;
    // "unlock_level" as read at start (a negative value counts as 0).
    int level = 0;

    LevelsScript();

    // Starts level `l`; ignored while a level is already loading.
    void Level(int l);
    void removebanner();

    bool loading() const { return static_cast<bool>(load_); }

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    void Open(int index);
    void SetSpinning(int index, bool spinning);

    std::shared_ptr<pw::SceneLoad> load_;
};
