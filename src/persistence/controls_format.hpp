#pragma once
// The bytes of the controls file (controls.json): the key and pad bindings
// and the eyes-and-hands settings, as JSON with a version.
//
//     {
//       "version": 1,
//       "bindings": {
//         "pull": {"keys": ["space"], "buttons": ["a"], "axes": ["righttrigger"]},
//         ...
//       },
//       "access": {"interfaceScale": 100, "colourBlindPalette": false, ...}
//     }
//
// Actions, keys, buttons and axes go by their replay names; the settings by
// their field names. An action or a setting the file leaves out keeps its
// default, and so does an unknown name inside a list (a later build's key);
// numbers outside their limits are brought inside them. A file that is not
// such an object, holds a value of the wrong type, or has another version is
// refused with a one-line reason.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/access_settings.hpp"
#include "platform/input/input_bindings.hpp"

inline constexpr int kControlsFileVersion = 1;

struct ControlsRecord {
    pw::InputBindings bindings = pw::DefaultBindings();
    pw::AccessSettings access{};
};

std::string EncodeControls(const ControlsRecord& record);

struct ControlsDecodeResult {
    std::optional<ControlsRecord> record;  // set on success
    std::string error;                     // one line on failure
    // What was brought inside its limits or left out, one note each
    // ("stickSensitivity 900 clamped to 200", "unknown key 'f13' in pull").
    std::vector<std::string> repairs;
};

ControlsDecodeResult DecodeControls(const std::string& text);
