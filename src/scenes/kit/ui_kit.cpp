/*
 * Builds interface widgets as trees of scene objects under one canvas, which the constructor
 * makes. Each builder ends up in Element, which creates the object and pins its rect. Panel and
 * Label add an image or a text to it, and the larger widgets are put together from those parts and
 * then wired to their control component. An empty parent means the canvas. The builders hand back
 * refs, so callers can go on to change colours, listeners or press handling. SameCaptionSize works
 * afterwards on finished buttons and finds their captions by the child name that Button gives
 * them.
 */
#include "scenes/kit/ui_kit.hpp"

#include <algorithm>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/generated/textures.hpp"

namespace scenes {
namespace {

// The drawn size of a panel's round corners, reference units.
constexpr float kCornerSize = 18.0f;
// A caption keeps this share of its button's width free, half each side.
constexpr float kCaptionMargin = 0.12f;

// Shrinks a caption that would not fit its button on one line, so that a
// long word never wraps inside the button.
void FitCaption(pw::Text& text, float width) {
    // Takes the text's width to grow in step with its font size, so one scaling is enough. A
    // button 300 wide has room for 264; a caption that wants 330 has its size multiplied by 0.8. A
    // caption that fits is left as it is, not enlarged, and the test for a positive width keeps
    // the division defined.
    const float wanted = text.preferredWidth();
    const float room = width * (1.0f - kCaptionMargin);
    if (wanted > room && wanted > 0) text.fontSize *= room / wanted;
}

}  // namespace

// The canvas object gets no parent and becomes the default parent of what is built later. The
// world is held by reference, so it must outlive the kit.
UiKit::UiKit(pw::World& world, std::string name, int sortingOrder) : world_(world) {
    canvas_ = world.CreateObject(std::move(name));
    auto canvas = canvas_->AddComponent<pw::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas_->AddComponent<pw::RectTransform>();
}

pw::Ref<pw::RectTransform> UiKit::canvasRect() const {
    // Gives an empty ref when there is no canvas object, so callers need to test the result.
    return canvas_ ? canvas_->GetComponent<pw::RectTransform>() : pw::Ref<pw::RectTransform>{};
}

pw::Ref<pw::RectTransform> UiKit::Element(pw::Ref<pw::SceneObject> parent, std::string name,
                                          const Place& place) {
    auto object = world_.CreateObject(std::move(name), parent ? parent : canvas_);
    auto rect = object->AddComponent<pw::RectTransform>();
    rect->Pin(place.anchor, place.size, place.position);
    return rect;
}

pw::Ref<pw::SceneObject> UiKit::Group(pw::Ref<pw::SceneObject> parent, std::string name,
                                      const Place& place) {
    return Element(std::move(parent), std::move(name), place)->gameObject().self();
}

pw::Ref<pw::SceneObject> UiKit::FullGroup(pw::Ref<pw::SceneObject> parent, std::string name) {
    // The default place, 200 x 60 at the centre, is only a start: Stretch then ties the rect to
    // the whole parent.
    auto rect = Element(std::move(parent), std::move(name), {});
    rect->Stretch();
    return rect->gameObject().self();
}

pw::Ref<pw::UiImage> UiKit::Panel(pw::Ref<pw::SceneObject> parent, std::string name,
                                  const Place& place, pw::Color color) {
    auto rect = Element(std::move(parent), std::move(name), place);
    auto image = rect->gameObject().AddComponent<pw::UiImage>();
    image->color = color;
    // Rounded corners, whatever the size.
    image->texture = TextureOf(world_, Picture::RoundedBox);
    // Sliced drawing keeps the corners at kCornerSize while the middle stretches, so a wide button
    // and a small box get the same corners. Clock and Bar replace this type after calling Panel.
    image->type = pw::UiImage::Type::Sliced;
    image->sliceBorder = kRoundedBoxBorder;
    image->cornerSize = kCornerSize;
    return image;
}

pw::Ref<pw::Text> UiKit::Label(pw::Ref<pw::SceneObject> parent, std::string name, std::string text,
                               const Place& place, float fontSize, pw::TextAnchor alignment,
                               pw::Color color) {
    auto rect = Element(std::move(parent), std::move(name), place);
    auto label = rect->gameObject().AddComponent<pw::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;  // labels never block a pull of the sling
    return label;
}

pw::Ref<pw::Button> UiKit::Button(pw::Ref<pw::SceneObject> parent, std::string name,
                                  std::string caption, const Place& place,
                                  std::function<void()> onClick, pw::Color color) {
    auto face = Panel(std::move(parent), std::move(name), place, color);
    auto object = face->gameObject().self();
    // The name matters: SameCaptionSize looks for a child called "Text". The font starts at 45 %
    // of the height, so 45 for a button 100 high.
    auto text = Label(object, "Text", std::move(caption), {{0.5f, 0.5f}, place.size, {}},
                      place.size.y * 0.45f, pw::TextAnchor::MiddleCenter, palette::kButtonText);
    text->gameObject().GetComponent<pw::RectTransform>()->Stretch();
    text->bold = true;
    // Comes after the words, the size and the bold face are set, since the measured width depends
    // on them. A caption changed later is not fitted again here.
    FitCaption(*text, place.size.x);
    auto button = object->AddComponent<pw::Button>();
    // An empty function is kept out of the list, because calling an empty std::function throws.
    if (onClick) button->onClick.push_back(std::move(onClick));
    return button;
}

pw::Ref<pw::Slider> UiKit::Slider(pw::Ref<pw::SceneObject> parent, std::string name,
                                  const Place& place, float min, float max, float value) {
    auto track = Panel(std::move(parent), std::move(name), place, palette::kTrack);
    auto object = track->gameObject().self();
    // This area and the handle's area cover the whole track and draw nothing; they are parents
    // against which the fill and the handle are laid out.
    auto fillArea = Element(object, "Fill Area", {});
    fillArea->Stretch();
    auto fill = Element(fillArea->gameObject().self(), "Fill", {});
    fill->Stretch();
    fill->gameObject().AddComponent<pw::UiImage>()->color = palette::kFill;
    auto handleArea = Element(object, "Handle Slide Area", {});
    handleArea->Stretch();
    // Sized from the track's height: a track 30 high gets a handle 36 wide and 48 high, which
    // stands out above and below it.
    auto handle = Element(handleArea->gameObject().self(), "Handle",
                          {{0.0f, 0.5f}, {place.size.y * 1.2f, place.size.y * 1.6f}, {}});
    handle->anchorMin = {0.0f, 0.5f};
    handle->anchorMax = {0.0f, 0.5f};
    handle->gameObject().AddComponent<pw::UiImage>()->color = palette::kText;
    auto slider = object->AddComponent<pw::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // The range goes in before the value, so the value meets its own limits and not the
    // component's defaults.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    return slider;
}

pw::Ref<pw::Toggle> UiKit::Toggle(pw::Ref<pw::SceneObject> parent, std::string name,
                                  std::string label, const Place& place, bool isOn) {
    auto group = Group(std::move(parent), std::move(name), place);
    const float box = place.size.y;
    // A square as high as the row, flush left: its centre lies half its width from the left edge.
    auto background =
        Panel(group, "Background", {{0.0f, 0.5f}, {box, box}, {box / 2, 0}}, palette::kField);
    auto check = Panel(background->gameObject().self(), "Checkmark",
                       {{0.5f, 0.5f}, {box * 0.6f, box * 0.6f}, {}}, palette::kFill);
    check->raycastTarget = false;
    // The words start 1.3 box widths from the left and take the rest of the row. In a row of 400 x
    // 60 the text starts at 78, is 322 wide and has its centre at 239.
    Label(group, "Label", std::move(label),
          {{0.0f, 0.5f},
           {place.size.x - box * 1.3f, box},
           {box * 1.3f + (place.size.x - box * 1.3f) / 2, 0}},
          box * 0.6f, pw::TextAnchor::MiddleLeft);
    // The toggle sits on the box, not on the group that carries `name`, and the label takes no
    // press, so a press on the words does not switch it.
    auto toggle = background->gameObject().AddComponent<pw::Toggle>();
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

pw::Ref<pw::Dropdown> UiKit::Dropdown(pw::Ref<pw::SceneObject> parent, std::string name,
                                      const std::vector<std::string>& options, const Place& place) {
    auto box = Panel(std::move(parent), std::move(name), place, palette::kField);
    auto object = box->gameObject().self();
    // In a box 400 wide the caption is 340 wide and shifted left by 20, so it runs from 10 to 350.
    // The arrow covers 355 to 395, clear of it.
    auto caption =
        Label(object, "Label", "", {{0.5f, 0.5f}, {place.size.x - 60, place.size.y}, {-20, 0}},
              place.size.y * 0.5f, pw::TextAnchor::MiddleLeft, palette::kFieldText);
    Label(object, "Arrow", "v", {{1.0f, 0.5f}, {40, place.size.y}, {-25, 0}}, place.size.y * 0.5f,
          pw::TextAnchor::MiddleCenter, palette::kFieldText);
    auto dropdown = object->AddComponent<pw::Dropdown>();
    dropdown->captionText = caption;
    for (const auto& text : options)
        dropdown->options.push_back({text, {}});
    return dropdown;
}

pw::Ref<pw::InputField> UiKit::InputField(pw::Ref<pw::SceneObject> parent, std::string name,
                                          std::string placeholder, const Place& place) {
    auto box = Panel(std::move(parent), std::move(name), place, palette::kField);
    auto object = box->gameObject().self();
    // Leaves 15 units free at each side. The hint and the typed text share this place, so the
    // words appear where the hint stood.
    const Place inner{{0.5f, 0.5f}, {place.size.x - 30, place.size.y}, {}};
    auto hint = Label(object, "Placeholder", std::move(placeholder), inner, place.size.y * 0.5f,
                      pw::TextAnchor::MiddleLeft, palette::kFieldText.WithAlpha(0.45f));
    auto text = Label(object, "Text", "", inner, place.size.y * 0.5f, pw::TextAnchor::MiddleLeft,
                      palette::kFieldText);
    auto field = object->AddComponent<pw::InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

pw::Ref<pw::UiImage> UiKit::Clock(pw::Ref<pw::SceneObject> parent, std::string name,
                                  const Place& place, pw::Color color) {
    auto clock = Panel(std::move(parent), std::move(name), place, color);
    // Replaces the sliced drawing set by Panel, since fillAmount acts on a filled image. The clock
    // starts full.
    clock->type = pw::UiImage::Type::Filled;
    clock->fillMethod = pw::UiImage::FillMethod::Radial360;
    clock->fillAmount = 1.0f;
    clock->texture = TextureOf(world_, Picture::Dot);  // round, not a square sweep
    return clock;
}

pw::Ref<pw::UiImage> UiKit::Bar(pw::Ref<pw::SceneObject> parent, std::string name,
                                const Place& place, pw::Color color) {
    auto bar = Panel(std::move(parent), std::move(name), place, color);
    // Plain white instead of the rounded box, so the filled part keeps straight ends at any
    // amount.
    bar->texture = pw::kWhiteTexture;
    bar->type = pw::UiImage::Type::Filled;
    bar->fillMethod = pw::UiImage::FillMethod::Horizontal;
    bar->fillAmount = 1.0f;
    return bar;
}

void UiKit::SameCaptionSize(const std::vector<pw::Ref<pw::Button>>& row) {
    std::vector<pw::Text*> captions;
    for (const auto& button : row) {
        // An empty ref, a button without a "Text" child and a child without a text are all
        // skipped.
        const auto face =
            button ? button->gameObject().FindChild("Text") : pw::Ref<pw::SceneObject>{};
        if (const auto text = face ? face->GetComponent<pw::Text>() : pw::Ref<pw::Text>{})
            captions.push_back(text.get());
    }
    if (captions.empty()) return;
    // Takes the smallest size, as each caption was fitted at its own and shrinking only makes it
    // narrower: 45, 45 and 36 all become 36.
    float size = captions.front()->fontSize;
    for (const pw::Text* caption : captions)
        size = std::min(size, caption->fontSize);
    for (pw::Text* caption : captions)
        caption->fontSize = size;
}

pw::Ref<pw::SceneObject> UiKit::LoadingCover(pw::Ref<pw::SceneObject> parent) {
    // Much larger than the 1920 x 1080 reference, so it still reaches past the edges when the
    // window has another shape.
    auto veil = Panel(std::move(parent), "LoadingScreen", {{0.5f, 0.5f}, {4000, 4000}, {}},
                      pw::Color::FromBytes(0, 0, 0, 190));  // black: folded, not drawn
    auto cover = veil->gameObject().self();
    auto box = Panel(cover, "Box", {{0.5f, 0.5f}, {620, 180}, {}}, palette::kDialog);
    Label(box->gameObject().self(), "Text", "Loading...", {{0.5f, 0.5f}, {560, 120}, {}}, 72);
    cover->SetActive(false);
    return cover;
}

}  // namespace scenes
