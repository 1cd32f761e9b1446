#pragma once
// Finds where a tap on an interface widget, named by its scene object,
// would land: what a replay's `press NAME` and anyone driving the game from
// outside use instead of screen coordinates.
//
// A widget can be pressed when its object is active, lies on a live canvas
// with a rectangle of some size, its centre is on the screen, and the
// topmost raycast target at that centre belongs to it: the object itself, an
// element inside it (a button's label), or one it lies inside (a label
// without a raycast target on its button). A covering panel, a zero scale,
// an inactive parent or a disabled canvas make it unpressable. Where several
// pressable objects carry the name, the one whose tap lands highest in the
// drawing order wins (canvas order, then hierarchy order).

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input_event.hpp"

namespace pw {

class World;

// The centre of the topmost pressable widget named `name`, in viewport
// fractions (origin bottom-left), or empty with the reason in `*problem`
// (when not null).
std::optional<ViewportPoint> WidgetPressPoint(World& world, std::string_view name,
                                              std::string* problem = nullptr);

}  // namespace pw
