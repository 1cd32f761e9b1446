#pragma once
// Builders of interface widgets with the game's look, for scene content:
// panels, labels, buttons, sliders, toggles, drop-down lists, text fields
// and the radial clock, each laid out by anchor, size and position in
// reference-canvas units (1920 x 1080).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text_anchor.hpp"

namespace pw {
class Button;
class Dropdown;
class InputField;
class RectTransform;
class Slider;
class Text;
class Toggle;
class UiImage;
}  // namespace pw

namespace scenes {

// The game's interface colours.
namespace palette {
inline constexpr pw::Color kPanel = pw::Color::FromBytes(24, 36, 58, 225);
// A dialog's box: opaque over the veil that dims the screen behind it.
inline constexpr pw::Color kDialog = pw::Color::FromBytes(24, 36, 58);
inline constexpr pw::Color kButton = pw::Color::FromBytes(242, 153, 48);
inline constexpr pw::Color kButtonText = pw::Color::FromBytes(40, 24, 8);
inline constexpr pw::Color kText = pw::Color::FromBytes(250, 246, 236);
inline constexpr pw::Color kTrack = pw::Color::FromBytes(70, 82, 104);
inline constexpr pw::Color kFill = pw::Color::FromBytes(120, 200, 90);
inline constexpr pw::Color kField = pw::Color::FromBytes(250, 246, 236);
inline constexpr pw::Color kFieldText = pw::Color::FromBytes(30, 30, 40);
}  // namespace palette

// Where an element sits in its parent: a point of the parent (0..1), the
// element's size and its offset from that point, reference units.
struct Place {
    pw::Vector2 anchor{0.5f, 0.5f};
    pw::Vector2 size{200.0f, 60.0f};
    pw::Vector2 position{};
};

class UiKit {
  public:
    // Makes the canvas (filling the screen) at `sortingOrder`.
    explicit UiKit(pw::World& world, std::string name = "Canvas", int sortingOrder = 0);

    pw::Ref<pw::SceneObject> canvas() const { return canvas_; }
    pw::Ref<pw::RectTransform> canvasRect() const;

    // An empty element (a group to show and hide).
    pw::Ref<pw::SceneObject> Group(pw::Ref<pw::SceneObject> parent, std::string name,
                                   const Place& place);
    // A group that fills its parent.
    pw::Ref<pw::SceneObject> FullGroup(pw::Ref<pw::SceneObject> parent, std::string name);
    pw::Ref<pw::UiImage> Panel(pw::Ref<pw::SceneObject> parent, std::string name,
                               const Place& place, pw::Color color = palette::kPanel);
    pw::Ref<pw::Text> Label(pw::Ref<pw::SceneObject> parent, std::string name, std::string text,
                            const Place& place, float fontSize = 36.0f,
                            pw::TextAnchor alignment = pw::TextAnchor::MiddleCenter,
                            pw::Color color = palette::kText);
    pw::Ref<pw::Button> Button(pw::Ref<pw::SceneObject> parent, std::string name,
                               std::string caption, const Place& place,
                               std::function<void()> onClick = {},
                               pw::Color color = palette::kButton);
    pw::Ref<pw::Slider> Slider(pw::Ref<pw::SceneObject> parent, std::string name,
                               const Place& place, float min, float max, float value);
    pw::Ref<pw::Toggle> Toggle(pw::Ref<pw::SceneObject> parent, std::string name, std::string label,
                               const Place& place, bool isOn);
    pw::Ref<pw::Dropdown> Dropdown(pw::Ref<pw::SceneObject> parent, std::string name,
                                   const std::vector<std::string>& options, const Place& place);
    pw::Ref<pw::InputField> InputField(pw::Ref<pw::SceneObject> parent, std::string name,
                                       std::string placeholder, const Place& place);
    // A round clock drawn by its fill amount, from the top, clockwise.
    pw::Ref<pw::UiImage> Clock(pw::Ref<pw::SceneObject> parent, std::string name,
                               const Place& place, pw::Color color);
    // A bar drawn by its fill amount, from the left.
    pw::Ref<pw::UiImage> Bar(pw::Ref<pw::SceneObject> parent, std::string name, const Place& place,
                             pw::Color color);

    // Gives a row of buttons' captions one size, the size the longest one
    // fits its button at, so the row reads evenly.
    static void SameCaptionSize(const std::vector<pw::Ref<pw::Button>>& row);

    // The cover shown while a scene loads or a mode waits to start, hidden:
    // a veil that dims the scene (still drawn behind it) and takes every
    // press, with "Loading..." in a box.
    pw::Ref<pw::SceneObject> LoadingCover(pw::Ref<pw::SceneObject> parent);

  private:
    pw::Ref<pw::RectTransform> Element(pw::Ref<pw::SceneObject> parent, std::string name,
                                       const Place& place);

    pw::World& world_;
    pw::Ref<pw::SceneObject> canvas_;
};

}  // namespace scenes
