#pragma once
// The settings panel's ACCESSIBILITY page: the interface size (SMALLER and
// LARGER in steps, with a note under it when the window holds less than
// asked, or only the panels grow), the colour-blind palette, less flashing and the
// camera shake. Each change goes into the world's access settings at once
// and raises their revision, so the controls file keeps it. It opens over
// the settings panel and its BACK (or the back key) returns there.

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes::menu {

inline constexpr const char* kAccessPanel = "AccessibilityPanel";
inline constexpr const char* kAccessOpen = "Button_Accessibility";
inline constexpr const char* kAccessBack = "Button_Back_Accessibility";
inline constexpr const char* kScaleSmaller = "Button_Interface_Smaller";
inline constexpr const char* kScaleLarger = "Button_Interface_Larger";
inline constexpr const char* kScaleText = "InterfaceScaleText";
inline constexpr const char* kScaleNote = "InterfaceScaleNote";
inline constexpr const char* kColourBlindToggle = "Toggle_ColourBlind";
inline constexpr const char* kReduceFlashingToggle = "Toggle_ReduceFlashing";
inline constexpr const char* kCameraShakeToggle = "Toggle_CameraShake";
// The interface size moves by this many percent a press.
inline constexpr int kInterfaceScaleStep = 25;

// Builds the hidden page on the canvas and its opening button in the
// settings box at `place`.
void AddAccessPanel(UiKit& ui, const pw::Ref<pw::SceneObject>& settingsBox, const Place& place);

}  // namespace scenes::menu
