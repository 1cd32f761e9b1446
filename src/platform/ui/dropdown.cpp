/*
 * Keeps a chosen index, its caption and a list of options in step, and builds a temporary list of
 * buttons when clicked. The index changes through Set, which clamps it, refreshes the caption and
 * tells the listeners if asked. Show creates two root objects, the blocker and the list, whose
 * buttons call back into Hide or Choose through handles. The list handle doubles as the open
 * state, so Show builds nothing while it is set and Hide must drop it first.
 */
#include "platform/ui/dropdown.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_layout.hpp"

namespace pw {

namespace {

constexpr float kDefaultFontSize = 28.0f;

// Takes a handle so that a list outliving its drop-down does nothing.
template <class F>
std::function<void()> WithDropdown(Ref<Dropdown> dropdown, F action) {
    // Both are captured by value, since the closure is stored in a button or panel and runs long
    // after this call has returned.
    return [dropdown, action] {
        if (Dropdown* d = dropdown.get()) action(*d);
    };
}

void Discard(World& world, Ref<SceneObject>& object) {
    SceneObject* o = object.get();
    if (o && !o->pendingRemoval()) {
        // Hidden now (no pointer, no drawing), removed at the end of the frame.
        o->SetActive(false);
        // Destroy leaves the object in place until the frame ends, so a button of the list can
        // close the list from within its own click.
        world.Destroy(*o);
    }
    // The handle is dropped even when the object was already gone or on its way out; isExpanded
    // reads it, so the drop-down counts as closed at once.
    object.reset();
}

}  // namespace

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    // With no options last is -1, an invalid upper bound for clamp, so that case is settled apart
    // and gives 0. With three options last is 2, and an index of 7 becomes 2, one of -1 becomes 0.
    const int last = static_cast<int>(options.size()) - 1;
    const int fitted = last < 0 ? 0 : std::clamp(index, 0, last);
    const bool changed = fitted != value_;
    value_ = fitted;
    // Refreshed before the early return: the options may have changed under an index that stayed
    // the same.
    RefreshShownValue();
    if (!changed || !notify) return;
    // A copy is walked, because a listener may add to or clear onValueChanged and would otherwise
    // invalidate the loop.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners) {
        if (listener) listener(value_);
    }
}

void Dropdown::RefreshShownValue() {
    // Code that edits options directly can leave value_ past the end until the next Set; the
    // caption is then blank rather than read out of range.
    const Option* chosen =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (Text* caption = captionText.get()) caption->text = chosen ? chosen->text : std::string();
    if (UiImage* picture = captionImage.get()) {
        const bool has = chosen && chosen->image.has_value();
        if (has) picture->texture = *chosen->image;
        // An option without a picture switches the image off and leaves its old texture in place,
        // unseen.
        picture->SetEnabled(has);
    }
}

bool Dropdown::isExpanded() const {
    return static_cast<bool>(list_);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    isExpanded() ? Hide() : Show();
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable() || options.empty()) return;
    const ElementFrame frame = UiLayout::FrameOf(gameObject());
    if (!frame.visible || !frame.canvas) return;
    World& w = world();
    const Canvas& ownCanvas = *frame.canvas;

    // The drop-down's box on screen, then in the list canvas's units (the
    // list canvas scales as the drop-down's own canvas does).
    const Rect2D& r = frame.localRect;
    // Starts inside out so that the first corner sets all four sides. All corners are needed
    // because a turned drop-down may have any of them outermost.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 corner : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y},
                           Vector2{r.x + r.width, r.y + r.height}, Vector2{r.x, r.y + r.height}}) {
        const Vector2 p = frame.toScreen.Apply(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const float scale = frame.canvasScale;
    // A drop-down drawn larger or smaller than its canvas (inside a panel
    // with a scale of its own) opens a list of the same size as itself.
    const float own = scale > 0 ? std::sqrt(std::abs(frame.toScreen.determinant())) / scale : 1.0f;
    const float height = itemHeight > 0 ? itemHeight : std::max(1.0f, r.height);
    float fontSize = itemFontSize;
    if (fontSize <= 0) fontSize = captionText ? captionText->fontSize : kDefaultFontSize;
    const float listHeight = options.size() * height + 2 * listPadding;

    // Copies the scaling settings of the drop-down's canvas, so that dividing pixels by scale
    // gives positions valid on the new canvases too. The objects have no parent, hence the
    // explicit Hide in OnDisable.
    auto makeCanvas = [&](const char* name, int order) {
        Ref<SceneObject> object = w.CreateObject(name);
        auto canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        canvas->referenceResolution = ownCanvas.referenceResolution;
        canvas->matchWidthOrHeight = ownCanvas.matchWidthOrHeight;
        canvas->scaleMultiplier = ownCanvas.scaleMultiplier;
        object->AddComponent<RectTransform>()->Stretch();
        return object;
    };

    // Anything outside the list: a click there closes it.
    blocker_ = makeCanvas("Dropdown Blocker", kBlockerSortingOrder);
    auto shade = blocker_->AddComponent<UiImage>();
    // Drawn fully transparent; the image is there to give the button a surface to be clicked on.
    shade->color = Color::clear();
    auto closer = blocker_->AddComponent<Button>();
    closer->onClick.push_back(WithDropdown(self<Dropdown>(), [](Dropdown& d) { d.Hide(); }));
    // The open list is the top panel: the back key closes it first.
    auto stacked = blocker_->AddComponent<StackedPanel>();
    stacked->back = WithDropdown(self<Dropdown>(), [](Dropdown& d) { d.Hide(); });

    list_ = makeCanvas("Dropdown List", kListSortingOrder);
    Ref<SceneObject> panel = w.CreateObject("Panel", list_);
    auto panelRect = panel->AddComponent<RectTransform>();
    panelRect->anchorMin = panelRect->anchorMax = {0, 0};
    // Divided by own because the panel's local scale multiplies it again: 300 pixels at scale 2
    // and own 1.5 make 100 units, shown as 150 canvas units, which are 300 pixels.
    panelRect->sizeDelta = {(x1 - x0) / scale / own, listHeight};
    panel->transform().SetLocalScale({own, own, 1});
    // Below the drop-down, or above it when the screen ends first.
    const bool opensUp = y0 / scale - listHeight * own < 0;
    panelRect->pivot = opensUp ? Vector2{0, 0} : Vector2{0, 1};
    panelRect->anchoredPosition = {x0 / scale, (opensUp ? y1 : y0) / scale};
    panel->AddComponent<UiImage>()->color = listColor;

    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        BuildItem(*panel, i, height, fontSize);
    // The keyboard focus walks the options, from the chosen one.
    stacked->focusArea = list_;
    // Relies on the panel having no children but the items, created in option order, so that
    // value_ indexes both.
    const std::vector<SceneObject*> items = panel->childObjects();
    if (value_ >= 0 && value_ < static_cast<int>(items.size()))
        stacked->firstFocus = items[value_]->GetComponent<Button>();
}

void Dropdown::BuildItem(SceneObject& panel, int index, float height, float fontSize) {
    World& w = world();
    const Option& option = options[index];
    Ref<SceneObject> item =
        w.CreateObject("Item " + std::to_string(index) + ": " + option.text, panel.self());
    auto rect = item->AddComponent<RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    // The anchors span the panel's width, so a negative size is an inset: padding on both sides.
    rect->sizeDelta = {-2 * listPadding, height};
    // Counted down from the panel's top edge: with padding 4 and height 30, item 2 starts at -4 -
    // 60 = -64.
    rect->anchoredPosition = {0, -listPadding - index * height};
    auto background = item->AddComponent<UiImage>();
    background->color = index == value_ ? chosenItemColor : itemColor;
    auto button = item->AddComponent<Button>();
    button->onClick.push_back(
        WithDropdown(self<Dropdown>(), [index](Dropdown& d) { d.Choose(index); }));

    float textLeft = listPadding * 2;
    if (option.image) {
        Ref<SceneObject> pictureObject = w.CreateObject("Item Image", item);
        auto pictureRect = pictureObject->AddComponent<RectTransform>();
        pictureRect->anchorMin = {0, 0};
        pictureRect->anchorMax = {0, 1};
        pictureRect->pivot = {0, 0.5f};
        // A square inside the padding: for height 30 and padding 4 it is 22 wide and ends at 26,
        // so text starting at 30 keeps a gap of 4.
        pictureRect->sizeDelta = {height - 2 * listPadding, -2 * listPadding};
        pictureRect->anchoredPosition = {listPadding, 0};
        auto picture = pictureObject->AddComponent<UiImage>();
        picture->texture = *option.image;
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        textLeft = height;
    }

    Ref<SceneObject> label = w.CreateObject("Item Label", item);
    auto labelRect = label->AddComponent<RectTransform>();
    labelRect->Stretch();
    // The label loses textLeft on the left and one padding on the right; the shift below makes up
    // for the uneven insets. Without a picture and with padding 4 it is 12 narrower and moved
    // right by 2, giving insets of 8 and 4.
    labelRect->sizeDelta = {-textLeft - listPadding, 0};
    labelRect->anchoredPosition = {(textLeft - listPadding) * 0.5f, 0};
    auto text = label->AddComponent<Text>();
    text->text = option.text;
    text->fontSize = fontSize;
    text->color = itemTextColor;
    text->alignment = TextAnchor::MiddleLeft;
    text->wrap = false;
    text->raycastTarget = false;
}

void Dropdown::Hide() {
    Discard(world(), list_);
    Discard(world(), blocker_);
}

void Dropdown::Choose(int index) {
    // Listeners run here, while the list is still open; choosing the option already chosen calls
    // none of them but still closes the list.
    SetValue(index);
    Hide();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}

void Dropdown::OnStart() {
    // Repeated from OnEnable, to clamp and show options that were filled in after the component
    // was enabled.
    Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<Option>& more) {
    options.insert(options.end(), more.begin(), more.end());
    Set(value_, false);
}

void Dropdown::ClearOptions() {
    options.clear();
    Set(0, false);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker are not children of this object, so they would stay on screen, taking
    // clicks, if they were not removed here.
    Hide();
}

}  // namespace pw
