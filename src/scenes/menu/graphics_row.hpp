#pragma once
// The settings panel's graphics row: a label and a drop-down of the
// qualities (AUTO, LOW, MEDIUM, HIGH). A choice takes effect at once and is
// kept in the preferences for the next run.

#include "platform/core/ref.hpp"

namespace pw {
class Dropdown;
class SceneObject;
}  // namespace pw

namespace scenes {
class UiKit;
}

namespace scenes::menu {

// Adds the row to the settings box with its top `y` reference units below
// the box's top; returns the drop-down ("graphicsDropdown").
pw::Ref<pw::Dropdown> AddGraphicsRow(UiKit& ui, const pw::Ref<pw::SceneObject>& box, float y);

}  // namespace scenes::menu
