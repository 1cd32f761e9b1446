#pragma once
// `LevelsScript`: the Arcade level list in the menu. At start it opens the
// buttons of the unlocked levels and the next one to play (its number shows
// and its lock goes), spins the wheel of the last open one only, and reports
// the Arcade achievement to a signed-in player; a level button starts
// "1_Arcade" at its level behind the loading cover. Every button shows the
// slingshot its level asks for.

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
    // Shown while the level is locked (its number, muted, and a padlock).
    static constexpr const char* kLockChild = "Lock";
    // The slingshot the level asks for, shown on every button.
    static constexpr const char* kSlingshotChild = "Slingshot";
    static constexpr double kAchievementProgress = 100.0;

    pw::Ref<pw::SceneObject> LoadingScreen;
    // The level buttons in level order: element 0 is level 1. Each is placed
    // locked (not interactable, "Number" hidden, "Lock" shown, wheel still).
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
