#pragma once
// The parts of a mode's interface that every mode has: the bonus lamps and
// icons, the ring-score and bonus pop-ups, the pop-up colours, the start
// panel with its play button and don't-show-again toggle, and the score
// board of the modes that count points. Each mode's own builder adds the
// rest and hands every widget to its controller.

#include <string>

#include "platform/core/color.hpp"
#include "platform/core/world.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/ui_kit.hpp"

class BonusModeController;
class ScoreModeController;
class Transformer;
namespace pw {
class Text;
class UiImage;
}  // namespace pw

namespace scenes::modehud {

inline constexpr pw::Color kAccent = pw::Color::FromBytes(255, 212, 38);
// Band colours from the centre out (yellow, red, blue, black, white).
inline constexpr pw::Color kBandColors[] = {
    pw::Color::FromBytes(255, 212, 38), pw::Color::FromBytes(236, 64, 52),
    pw::Color::FromBytes(66, 150, 240), pw::Color::FromBytes(40, 40, 52),
    pw::Color::FromBytes(250, 250, 246)};

// A round picture that takes no pointer.
pw::Ref<pw::UiImage> Disc(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> parent,
                          std::string name, const Place& place, pw::Color color,
                          Picture picture = Picture::Dot);
// A bold text hidden at scale zero, pulsed by its tweener.
pw::Ref<pw::Text> PopUp(UiKit& ui, pw::Ref<pw::SceneObject> parent, std::string name,
                        std::string text, float size, pw::Vector2 position, pw::Color color);
void AddTweener(pw::SceneObject& object);

// The aim and target bonus rows (icon and lamps), below the score board.
void BuildBonusRows(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                    BonusModeController& mode);
// The ring-score pop-up, the two bonus announcements and the colours.
void BuildSharedPopUps(UiKit& ui, BonusModeController& mode);
// The start panel: `title` and `objective` as texts (returned for a mode
// that sets them itself), the play button and the toggle.
struct StartPanel {
    pw::Ref<pw::Text> title;
    pw::Ref<pw::Text> objective;
};
StartPanel BuildStartPanel(pw::World& world, UiKit& ui, BonusModeController& mode,
                           std::string title, std::string objective);
// A line of a result panel: its label on the left, its value (a text named
// `name`, returned) on the right, `y` from the box's middle.
pw::Ref<pw::Text> ResultLine(UiKit& ui, pw::Ref<pw::SceneObject> box, const char* label,
                             const char* name, float y, pw::Color color = kAccent);
// The score and best score (and, when asked, a third line), top left.
pw::Ref<pw::Text> BuildScoreBoard(UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                                  ScoreModeController& mode, const char* thirdLabel = nullptr,
                                  const char* thirdName = nullptr);

}  // namespace scenes::modehud
