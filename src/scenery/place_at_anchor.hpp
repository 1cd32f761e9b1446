#pragma once
// One copy of a scenery template at an anchor's world pose, with no parent:
// what the two environment placers share. A missing anchor is a scene error
// (one log line, nothing placed); an unknown template is reported by the
// world.

#include <string_view>

#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"

pw::Ref<pw::SceneObject> PlaceAtAnchor(pw::World& world, std::string_view templateName,
                                       const pw::Ref<pw::SceneObject>& anchor,
                                       std::string_view anchorField);
