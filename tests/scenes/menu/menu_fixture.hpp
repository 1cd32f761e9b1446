#pragma once
// The game's front-end scenes as the game builds them, run headless: a
// fresh world with its own data folder, the scene list registered, and
// input (pointer taps on named widgets, keys, typed text) fed frame by
// frame. The run-long record and the quit request are put back around
// each test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/levels_script.hpp"
#include "frontend/menu_controller.hpp"
#include "frontend/store_script.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/application.hpp"
#include "platform/device/random.hpp"
#include "platform/input/input_event.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/scene_list.hpp"
#include "support/log_capture.hpp"
#include "support/queued_input.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

namespace menutest {

inline constexpr double kFrame = 0.02;

using pwtest::ResetGameManager;

class FrontEndTest : public ::testing::Test {
  protected:
    FrontEndTest() {
        ResetGameManager();
        pw::Application::ResetQuit();
        NewWorld();
    }
    ~FrontEndTest() override {
        world.reset();
        ResetGameManager();
        pw::Application::ResetQuit();
    }

    // A fresh world on the test's data folder (the stored preferences of
    // the last world are carried over: a later run of the same install).
    void NewWorld(std::function<void(pw::World&)> beforeLoad = {}) {
        world.reset();
        pw::Random::Seed(5);
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        world->SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
        scenes::RegisterScenes(*world);
        input_.FeedInto(*world);
        if (beforeLoad) beforeLoad(*world);
    }

    // Builds `scene` and runs its first frame.
    void Open(const char* scene) {
        ASSERT_TRUE(world->LoadSceneNow(scene));
        Frame();
    }
    void OpenMenu() { Open("0_Menu"); }

    void Frame() { world->Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames for `seconds` of unscaled time.
    void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    void Pointer(pw::InputEvent::Type type, pw::ViewportPoint at) {
        input_.Pointer(type, at);
        Frame();
    }
    // A tap on the widget named `name` through the pointer, as a finger
    // would make it; false when no such widget can be pressed.
    bool Press(const char* name) {
        const auto at = pw::WidgetPressPoint(*world, name);
        if (!at) return false;
        Pointer(pw::InputEvent::Type::Down, *at);
        Pointer(pw::InputEvent::Type::Up, *at);
        return true;
    }
    bool Pressable(const char* name) { return pw::WidgetPressPoint(*world, name).has_value(); }
    // A key event in the next frame (which it then runs).
    void Key(pw::Key key, bool down) {
        input_.Key(key, down);
        Frame();
    }
    void Tap(pw::Key key) {
        Key(key, true);
        Key(key, false);
    }
    // Any event (a pad's axis, say) in the next frame, which it then runs.
    void Send(const pw::InputEvent& event) {
        input_.Push(event);
        Frame();
    }
    // A pad button pressed in one frame and let go in the next.
    void TapPad(pw::PadButton button) {
        for (const bool down : {true, false}) {
            input_.Push(pwtest::PadButtonEvent(button, down));
            Frame();
        }
    }
    // Text typed in the next frame (which it then runs), as the window
    // sends it.
    void Type(std::string text) {
        input_.Text(std::move(text));
        Frame();
    }
    // The key pressed while Ctrl is held.
    void CtrlTap(pw::Key key) {
        Key(pw::Key::Ctrl, true);
        Tap(key);
        Key(pw::Key::Ctrl, false);
    }

    MenuController& menu() { return *MenuController::data; }
    pw::PreferenceStore& prefs() { return world->prefs(); }
    std::string scene() const { return world->activeSceneName(); }
    bool Shown(const pw::Ref<pw::SceneObject>& object) const {
        return object && object->activeInHierarchy();
    }
    bool Shown(const char* name) const { return static_cast<bool>(world->Find(name)); }
    std::string TextOf(const pw::Ref<pw::Text>& text) const { return text ? text->text : "<none>"; }
    std::string TextOf(const char* name) const {
        auto object = world->Find(name);
        auto text = object ? object->GetComponent<pw::Text>() : pw::Ref<pw::Text>{};
        return text ? text->text : "<none>";
    }
    // Components on hidden panels (FindComponent sees only active ones).
    template <class T>
    T* Hidden(const pw::Ref<pw::SceneObject>& object) {
        return object ? object->GetComponent<T>().get() : nullptr;
    }
    LevelsScript& levels() { return *Hidden<LevelsScript>(menu().LevelsPanel); }
    StoreScript& store() { return *Hidden<StoreScript>(menu().ShopPanel); }

    pwtest::TempDir dir;
    pwtest::LogCapture log;
    std::unique_ptr<pw::World> world;

  private:
    pwtest::QueuedInput input_;
};

}  // namespace menutest
