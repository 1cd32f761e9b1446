#pragma once
// The settings' Controls panel: its CONTROLS button on the settings box and
// the panel itself (every action's row, the toggled pull, the stick's
// reach, RESET TO DEFAULTS, CLOSE), with the box that waits for a key.

#include "platform/core/ref.hpp"
#include "scenes/kit/ui_kit.hpp"

class ControlsPanel;

namespace scenes::menu {

// Adds "Open_Controls" to the settings `box` at `place` and builds the
// hidden panel ("ControlsPanel") over everything built so far.
pw::Ref<ControlsPanel> AddControlsPanel(UiKit& ui, const pw::Ref<pw::SceneObject>& box,
                                        const Place& place);

}  // namespace scenes::menu
