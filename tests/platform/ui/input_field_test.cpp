// Editing an input field with text from the TextInputEvents service.

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_input_events.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Vector2;

constexpr Vector2 kField{960, 540};
constexpr Vector2 kElsewhere{100, 100};

struct InputFieldTest : ::testing::Test {
    pwtest::UiTestWorld ui;
    pw::Ref<pw::InputField> field;
    pw::Ref<pw::Text> shown, placeholder;
    std::vector<std::string> ended;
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
    // Pieces as the window sends them; "\b" is Backspace and "\n" Enter.
    void Type(const std::vector<std::string>& pieces) {
        for (const std::string& p : pieces) {
            if (p == "\b") {
                typing.PushBackspace();
            } else if (p == "\n") {
                typing.PushEnter();
            } else {
                typing.PushText(p);
            }
        }
        ui.Frame();
    }
};

TEST_F(InputFieldTest, APressStartsEditingAndTypedTextIsShown) {
    EXPECT_FALSE(typing.wantsTextInput());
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
    int limit;
    std::vector<std::string> typed;
    const char* result;
};

void PrintTo(const Edit& c, std::ostream* os) {
    *os << c.name;
}

class Editing : public InputFieldTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(Editing, BuildsTheText) {
    field->characterLimit = GetParam().limit;
    ui.Click(kField);
    Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Editing,
    ::testing::Values(Edit{"BackspaceRemovesAWholeCodePoint", 0, {"Zoë", "\b"}, "Zo"},
                      Edit{"BackspaceOverFourByteCharacter", 0, {"a\xF0\x9F\x98\x80", "\b"}, "a"},
                      Edit{"BackspaceOnEmptyText", 0, {"\b", "x"}, "x"},
                      Edit{"LimitCountsCodePoints", 3, {"ééé", "é"}, "ééé"},
                      Edit{"LimitCutsAPaste", 4, {"Pellwick"}, "Pell"},
                      Edit{"ControlCharactersAreDropped",
                           0,
                           {"a\tb\x01"
                            "c"},
                           "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, EnterEndsTheEditWithTheText) {
    ui.Click(kField);
    Type({"Bo", "\n", "ignored"});
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(typing.wantsTextInput());
    EXPECT_EQ(field->text(), "Bo");

    // Pressing it again edits on.
    ui.Click(kField);
    Type({"b"});
    EXPECT_EQ(field->text(), "Bob");
}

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
        shownCaret.push_back(shown->caretByte == 2);
    }
    EXPECT_NE(std::count(shownCaret.begin(), shownCaret.end(), true), 0);
    EXPECT_NE(std::count(shownCaret.begin(), shownCaret.end(), false), 0);
    ui.Click(kElsewhere);
    EXPECT_EQ(shown->caretByte, -1);
}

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
