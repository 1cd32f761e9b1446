/*
 * Checks the anchor, then instantiates the template at its position and rotation.
 */
#include "scenery/place_at_anchor.hpp"

#include <string>

#include "platform/device/log.hpp"

// anchorField serves only to name the unset field in the log.
pw::Ref<pw::SceneObject> PlaceAtAnchor(pw::World& world, std::string_view templateName,
                                       const pw::Ref<pw::SceneObject>& anchor,
                                       std::string_view anchorField) {
    const pw::SceneObject* at = anchor.get();
    if (!at) {
        pw::Log::Error("the scenery anchor " + std::string(anchorField) + " is not set; '" +
                       std::string(templateName) + "' is not placed");
        // Callers that use the result have to expect this empty reference.
        return {};
    }
    return world.Instantiate(templateName, at->transform().position(), at->transform().rotation());
}
