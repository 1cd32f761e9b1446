// Editing an input field with text from the TextInputEvents service.

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_input_events.hpp"
#include "platform/ui/ui_layout.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Vector2;

// Edits a field by pressing it with the pointer and pushing text and keys into the TextInputEvents
// service, which the field reads during a frame. A press has to come first, because text pushed
// while no field is being edited is dropped. The tests then check the field's own text, what its
// Text child displays, including caret and size, and the texts reported when an edit ends.
constexpr Vector2 kField{960, 540};
constexpr Vector2 kElsewhere{100, 100};

struct InputFieldTest : ::testing::Test {
    pwtest::UiTestWorld ui;
    pw::Ref<pw::InputField> field;
    pw::Ref<pw::Text> shown, placeholder;
    // The text given to onEndEdit, one entry for each finished edit.
    std::vector<std::string> ended;
    // Must stay declared after ui, because members are initialised in order and this one is taken
    // from ui's world.
    pw::TextInputEvents& typing = ui.world.Service<pw::TextInputEvents>();

    void SetUp() override {
        auto box = ui.Panel("field", {400, 60});
        auto object = box->gameObject().self();
        shown = ui.Element("text", {380, 60}, {}, object)->gameObject().AddComponent<pw::Text>();
        placeholder =
            ui.Element("placeholder", {380, 60}, {}, object)->gameObject().AddComponent<pw::Text>();
        placeholder->text = "Your name";
        field = object->AddComponent<pw::InputField>();
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onEndEdit.push_back([this](const std::string& s) { ended.push_back(s); });
        ui.Frame();
    }
    // Pieces as the typing sink hands them on: "\b" is Backspace, "\n"
    // Return, "<del>" Delete, "<left>" and "<right>" the arrows, "^v" Ctrl+V;
    // anything else is typed text.
    void Type(const std::vector<std::string>& pieces) {
        // A piece is matched as a whole, so "ab\n" would be typed as text rather than end with
        // Return.
        for (const std::string& p : pieces) {
            if (p == "\b") {
                typing.PushKey(pw::Key::Backspace);
            } else if (p == "\n") {
                typing.PushKey(pw::Key::Return);
            } else if (p == "<del>") {
                typing.PushKey(pw::Key::Delete);
            } else if (p == "<left>") {
                typing.PushKey(pw::Key::Left);
            } else if (p == "<right>") {
                typing.PushKey(pw::Key::Right);
            } else if (p == "^v") {
                typing.PushKey(pw::Key::V, true);
            } else {
                typing.PushText(p);
            }
        }
        // One frame for all the pieces, so the field has to handle text and keys in the order they
        // were pushed.
        ui.Frame();
    }
};

TEST_F(InputFieldTest, APressStartsEditingAndTypedTextIsShown) {
    EXPECT_FALSE(typing.wantsTextInput());
    // Had it been kept, the text below would come out as "lostAnne".
    typing.PushText("lost");  // nobody is editing: dropped
    ui.Click(kField);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(typing.wantsTextInput());
    Type({"Ann", "e"});
    EXPECT_EQ(field->text(), "Anne");
    EXPECT_EQ(shown->text, "Anne");
    EXPECT_FALSE(placeholder->enabled());
}

struct Edit {
    const char* name;
    // Counted in code points, not bytes; 0 means no limit.
    int limit;
    std::vector<std::string> typed;
    const char* result;
};

void PrintTo(const Edit& c, std::ostream* os) {
    *os << c.name;
}

class Editing : public InputFieldTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(Editing, BuildsTheText) {
    // Set before typing, since the limit is applied as text goes in.
    field->characterLimit = GetParam().limit;
    ui.Click(kField);
    Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().result);
}

// The caret moves and deletes by code point: in "abxc" the limit of 4 leaves room for one
// character beside "abc", so only the x goes in before the c. For "été", two steps left pass the
// last é and the t, so the x lands after the first é. Literals are split after some hex escapes
// because a following b or c would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Editing,
    ::testing::Values(Edit{"BackspaceRemovesAWholeCodePoint", 0, {"Zoë", "\b"}, "Zo"},
                      Edit{"BackspaceOverFourByteCharacter", 0, {"a\xF0\x9F\x98\x80", "\b"}, "a"},
                      Edit{"BackspaceOnEmptyText", 0, {"\b", "x"}, "x"},
                      Edit{"LimitCountsCodePoints", 3, {"ééé", "é"}, "ééé"},
                      Edit{"LimitCutsAPaste", 4, {"Pellwick"}, "Pell"},
                      Edit{"DeleteRemovesAWholeCodePoint",
                           0,
                           {"a\xF0\x9F\x98\x80"
                            "b",
                            "<left>", "<left>", "<del>"},
                           "ab"},
                      Edit{"ArrowsStepOverWholeCodePoints",
                           0,
                           {"\xC3\xA9t\xC3\xA9", "<left>", "<left>", "x"},
                           "\xC3\xA9xt\xC3\xA9"},
                      Edit{"TextGoesInAtTheCaret", 0, {"ac", "<left>", "b"}, "abc"},
                      Edit{"LimitCountsTheRestOfTheText", 4, {"abc", "<left>", "xyz"}, "abxc"},
                      Edit{"LineSeparatorsAreDropped",
                           0,
                           {"a\xE2\x80\xA8"
                            "b"},
                           "ab"},
                      Edit{"ControlCharactersAreDropped",
                           0,
                           {"a\tb\x01"
                            "c"},
                           "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, EnterEndsTheEditWithTheText) {
    ui.Click(kField);
    // The last piece arrives in the same frame as Return, yet must not reach the text: the edit is
    // over once Return is handled.
    Type({"Bo", "\n", "ignored"});
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(typing.wantsTextInput());
    EXPECT_EQ(field->text(), "Bo");

    // Pressing it again edits on, with the text selected.
    ui.Click(kField);
    EXPECT_EQ(field->selectedText(), "Bo");
    // The right arrow drops the selection and leaves the caret at the end, so the b is appended.
    Type({"<right>", "b"});
    EXPECT_EQ(field->text(), "Bob");
}

// A press on the field being edited puts the caret in the gap nearest the
// press: left of the text's middle before it, right of its end after it.
TEST_F(InputFieldTest, APressWhileEditingPlacesTheCaret) {
    // Centring puts the text's middle at kField.x, which the press positions below are measured
    // from.
    shown->alignment = pw::TextAnchor::MiddleCenter;
    field->SetText("Anna");
    // This press starts the edit and selects everything; the presses after it place the caret.
    ui.Click(kField);
    ASSERT_EQ(field->selectedText(), "Anna");
    // preferredWidth is in canvas units and the pointer in pixels, hence the scale.
    const float half =
        shown->preferredWidth() / 2 * pw::UiLayout::FrameOf(shown->gameObject()).canvasScale;
    ui.Click({kField.x - half - 3, kField.y});
    EXPECT_EQ(field->caret(), 0u);
    EXPECT_EQ(field->selectedText(), "");
    ui.Click({kField.x + half + 3, kField.y});
    EXPECT_EQ(field->caret(), 4u);
    ui.Click({kField.x + 1, kField.y});  // between "An" and "na"
    EXPECT_EQ(field->caret(), 2u);
    Type({"-"});
    // The hyphen goes in at caret 2, and the presses inside the field have not ended the edit.
    EXPECT_EQ(field->text(), "An-na");
    EXPECT_TRUE(field->isFocused());
}

// Leaving the field reports the text just as Return does, with no key pushed.
TEST_F(InputFieldTest, APressElsewhereEndsTheEdit) {
    ui.Click(kField);
    Type({"Cy"});
    ui.Click(kElsewhere);
    EXPECT_EQ(ended, (std::vector<std::string>{"Cy"}));
    EXPECT_FALSE(typing.wantsTextInput());
}

TEST_F(InputFieldTest, TheCaretBlinksWhileEditing) {
    ui.Click(kField);
    Type({"Di"});
    std::vector<bool> shownCaret;
    for (int i = 0; i < 90; ++i) {  // 1.5 s
        ui.Frame();
        // After "Di" the caret stands at byte 2; during the dark half of the blink caretByte holds
        // something else.
        shownCaret.push_back(shown->caretByte == 2);
    }
    // Both states have to turn up within the 90 frames; the exact rhythm is left open.
    EXPECT_NE(std::count(shownCaret.begin(), shownCaret.end(), true), 0);
    EXPECT_NE(std::count(shownCaret.begin(), shownCaret.end(), false), 0);
    ui.Click(kElsewhere);
    EXPECT_EQ(shown->caretByte, -1);
}

// One line: a text wider than the field is drawn smaller, never wrapped.
TEST_F(InputFieldTest, AWideTextIsShownOnOneLineThatFits) {
    // Taken before typing, to compare with once the text is short again.
    const float size = shown->fontSize;
    const float room = pw::UiLayout::FrameOf(shown->gameObject()).localRect.width;
    ui.Click(kField);
    Type({std::string(60, 'W')});
    EXPECT_FALSE(shown->wrap);
    EXPECT_LE(shown->preferredWidth(), room * 1.01f);
    // The lower bound keeps the text from being shrunk much more than needed: it must still fill
    // over nine tenths of the room.
    EXPECT_GT(shown->preferredWidth(), room * 0.9f);
    // The size has to be worked out afresh from the original one; shrinking from the current size
    // would leave the short text small.
    field->SetText("Wu");
    ui.Frame();
    EXPECT_EQ(shown->fontSize, size) << "a short text keeps its size";
}

// No press is needed here: the limit holds for text set from code as well. "abc" is cut before it
// is announced, so the callback gets "ab", and the silent set changes the text without an entry.
TEST_F(InputFieldTest, TextFromCodeIsCutToTheLimit) {
    field->characterLimit = 2;
    std::vector<std::string> changes;
    field->onValueChanged.push_back([&](const std::string& s) { changes.push_back(s); });
    field->SetText("abc");
    field->SetTextWithoutNotify("xy");
    EXPECT_EQ(changes, (std::vector<std::string>{"ab"}));
    EXPECT_EQ(field->text(), "xy");
}

}  // namespace
