#pragma once
// A drop-down: a caption showing the chosen option (its text and picture)
// and, when clicked, a list of every option over everything else on screen.
// A choice, or a click anywhere outside the list, closes it.
//
// The open list is built of ordinary interface objects: a screen-wide
// invisible blocker (a canvas just below the list's) that takes the pointer
// away from the rest of the interface and the game, and the list's own
// canvas, sorted above every other canvas, holding one button per option.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

namespace pw {

class SceneObject;

class Dropdown : public Selectable {
  public:
    struct Option {
        std::string text;
        std::optional<TextureId> image;
    };

    // Canvas orders of the open list and of its blocker, above the game's.
    static constexpr int kListSortingOrder = 30000;
    static constexpr int kBlockerSortingOrder = kListSortingOrder - 1;

    std::vector<Option> options;
    std::vector<std::function<void(int)>> onValueChanged;
    Ref<Text> captionText;
    Ref<UiImage> captionImage;

    // How the open list looks, in reference units. 0 for itemHeight takes
    // the drop-down's own height, 0 for itemFontSize the caption's size.
    float itemHeight = 0.0f;
    float itemFontSize = 0.0f;
    float listPadding = 4.0f;
    Color listColor = Color::white();
    Color itemColor = Color::white();
    Color chosenItemColor = Color::FromBytes(220, 228, 240);
    Color itemTextColor = Color::FromBytes(50, 50, 50);

    // Changing `options` directly needs RefreshShownValue (done by these,
    // and once before the first frame).
    void AddOptions(const std::vector<Option>& more);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; fires onValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option in the caption (after changing `options`).
    void RefreshShownValue();

    bool isExpanded() const;
    void Show();
    void Hide();
    // Chooses an option of the open list, then closes it.
    void Choose(int index);

    void OnPointerClick(const PointerEvent& event) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

  private:
    void Set(int index, bool notify);
    void BuildItem(SceneObject& panel, int index, float height, float fontSize);

    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace pw
