#pragma once
// A JSON picture of the scene at one moment, for tests and for anyone who
// drives the game from outside (`--dump FILE`):
//
//     {"scene": "range", "frame": 120, "objects": [
//       {"path": "Canvas/PanelPause/Box/Title", "name": "Title", "active": true,
//        "position": [960, 540, 0], "text": "Paused",
//        "rect": [760, 340, 1160, 740], "ink": [890, 520, 1030, 556]}, ...]}
//
// Every object of the world, in creation order. "path" joins the names from
// the root down with '/'; "active" is active in the hierarchy; "position"
// is the world position, which for an interface element (an object with a
// RectTransform) is its pivot on the screen in pixels, origin bottom-left,
// z 0, since its Transform position is not used. "text" is there only for an
// object with a Text widget (its first one) and holds that string. "rect"
// is an interface element's rectangle and "ink" the extent of a text's
// drawn glyphs, both [left, top, right, bottom] in window pixels with the
// origin top-left (the box around a turned element); "rect" is absent off a
// live canvas, "ink" when no glyph is drawn. "screen" is there only for an
// object with a mesh that the active camera has in front of it: [left, top,
// right, bottom], its world bounds projected as fractions of the viewport
// from the top-left (see viewport_rect.hpp). Bytes that are not UTF-8 in
// names or texts are written as U+FFFD, never refused.
// Positions are single precision, written in their shortest exact form; a
// non-finite coordinate is written as null.

#include <string>

namespace pw {

class World;

// The document, indented.
std::string SceneDumpJson(const World& world);

// Writes SceneDumpJson to `path` through a temporary file renamed over it,
// so a reader never sees half a document and a failed write leaves the old
// file. False, with the reason in `*error` (when not null), when it cannot.
bool WriteSceneDump(const World& world, const std::string& path, std::string* error);

}  // namespace pw
