// The JSON picture of a scene: every object with its path, hierarchy
// activity, world (or screen) position, and the string of a text widget.

#include "platform/ui/scene_dump.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/scene_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/text.hpp"
#include "support/temp_dir.hpp"
#include "ui_test_world.hpp"

namespace {

using nlohmann::json;

// A 3D branch (a parent moved and a child offset from it, one part switched
// off) beside the interface of UiTestWorld: a panel with a label.
struct DumpFixture : ::testing::Test {
    pwtest::UiTestWorld ui;

    void SetUp() override {
        pw::World& world = ui.world;
        auto rig = world.CreateObject("Rig");
        rig->transform().SetPosition({1, 2, 3});
        auto arm = world.CreateObject("Arm", rig);
        arm->transform().SetLocalPosition({0.5f, 0, -1});
        auto hand = world.CreateObject("Hand", arm);
        arm->SetActive(false);  // Hand stays active on its own, not in the hierarchy

        auto panel = ui.Panel("Panel", {400, 200}, {100, -50});
        auto label = ui.world.CreateObject("Label", panel->gameObject().self());
        label->AddComponent<pw::RectTransform>()->Stretch();
        label->AddComponent<pw::Text>()->text = "Score 12";
        ui.Frame();
    }

    json Parse() {
        const std::string text = pw::SceneDumpJson(ui.world);
        json document = json::parse(text, nullptr, false);
        EXPECT_FALSE(document.is_discarded()) << text;
        return document;
    }
};

TEST_F(DumpFixture, ListsEveryObjectInCreationOrderWithItsPathActivityPositionAndText) {
    const json document = Parse();
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document["frame"], ui.world.time().frameCount);
    EXPECT_TRUE(document["scene"].is_string());

    struct Expected {
        const char* path;
        const char* name;
        bool active;
        std::array<float, 3> position;
        const char* text;  // null: no "text" key
    };
    // The panel's pivot sits 100 right and 50 below the screen's centre;
    // the label fills it, so its pivot is the same point.
    const Expected expected[] = {
        {"Canvas", "Canvas", true, {960, 540, 0}, nullptr},
        {"Rig", "Rig", true, {1, 2, 3}, nullptr},
        {"Rig/Arm", "Arm", false, {1.5f, 2, 2}, nullptr},
        {"Rig/Arm/Hand", "Hand", false, {1.5f, 2, 2}, nullptr},
        {"Canvas/Panel", "Panel", true, {1060, 490, 0}, nullptr},
        {"Canvas/Panel/Label", "Label", true, {1060, 490, 0}, "Score 12"},
    };
    const json& objects = document["objects"];
    ASSERT_EQ(objects.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const json& o = objects[i];
        SCOPED_TRACE(e.path);
        EXPECT_EQ(o["path"], e.path);
        EXPECT_EQ(o["name"], e.name);
        EXPECT_EQ(o["active"], e.active);
        ASSERT_EQ(o["position"].size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(o["position"][k].get<float>(), e.position[k], 1e-3f);
        EXPECT_EQ(o.contains("text"), e.text != nullptr);
        if (e.text) {
            EXPECT_EQ(o["text"], e.text);
        }
    }
}

TEST_F(DumpFixture, GivesElementRectanglesAndTextInkInWindowPixelsFromTheTopLeft) {
    // A word too wide for its box, centred: it wraps onto a second line
    // that hangs below the box.
    auto narrow = ui.Element("Narrow", {60, 20}, {0, 300});
    auto word = narrow->gameObject().AddComponent<pw::Text>();
    word->text = "LEADERBOARD";
    word->fontSize = 20;
    word->alignment = pw::TextAnchor::MiddleCenter;
    ui.Frame();
    const json document = Parse();
    auto entry = [&](const std::string& path) {
        for (const json& o : document["objects"])
            if (o["path"] == path) return o;
        ADD_FAILURE() << "no " << path;
        return json{};
    };
    auto box = [](const json& a) {
        return std::array<float, 4>{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(),
                                    a[3].get<float>()};
    };
    // The 3D objects have no rectangle; the canvas covers the 1920 x 1080 screen.
    EXPECT_FALSE(entry("Rig").contains("rect"));
    EXPECT_EQ(box(entry("Canvas")["rect"]), (std::array<float, 4>{0, 0, 1920, 1080}));
    // The 400 x 200 panel's centre sits 100 right of the screen's and 50
    // below it, at (1060, 590) from the top-left; the label fills it.
    const std::array<float, 4> panel{860, 490, 1260, 690};
    EXPECT_EQ(box(entry("Canvas/Panel")["rect"]), panel);
    EXPECT_FALSE(entry("Canvas/Panel").contains("ink"));
    const json label = entry("Canvas/Panel/Label");
    EXPECT_EQ(box(label["rect"]), panel);
    // "Score 12" at 14 px from the top-left corner: capitals and digits
    // stand 8 to 14 px tall below the top, on one short line.
    ASSERT_TRUE(label.contains("ink"));
    const auto ink = box(label["ink"]);
    EXPECT_NEAR(ink[0], panel[0], 2);
    EXPECT_GE(ink[1], panel[1]);
    EXPECT_LE(ink[1], panel[1] + 6);
    EXPECT_GT(ink[3] - ink[1], 8);
    EXPECT_LT(ink[3] - ink[1], 14);
    EXPECT_GT(ink[2] - ink[0], 30);
    EXPECT_LT(ink[2] - ink[0], 100);
    // The wrapped word: two lines of 20 px around the 20-px box's middle
    // (330 to 350 from the top), so its ink passes the box above and below.
    const json wrapped = entry("Canvas/Narrow");
    EXPECT_EQ(box(wrapped["rect"]), (std::array<float, 4>{930, 230, 990, 250}));
    const auto spill = box(wrapped["ink"]);
    EXPECT_LT(spill[1], 230);
    EXPECT_GT(spill[3], 250);
    EXPECT_GE(spill[0], 925);
    EXPECT_LE(spill[2], 995);
}

TEST_F(DumpFixture, GivesEachMeshInFrontOfTheCameraItsPlaceInTheView) {
    // The main camera at the origin looking along +z, orthographic, 5 units
    // up and 5 x 16/9 across from the centre (the 1920 x 1080 screen).
    pw::World& world = ui.world;
    auto eye = world.CreateObject("Eye");
    eye->SetTag(pw::Camera::kMainCameraTag);
    auto lens = eye->AddComponent<pw::Camera>();
    lens->orthographic = true;
    lens->orthographicSize = 5.0f;
    const auto mesh = [&](const char* name, pw::Vector3 at) {
        auto o = world.CreateObject(name);
        o->AddComponent<pw::MeshRenderer>()->SetMesh(pw::MeshBuilder::Box({2, 2, 2}));
        o->transform().SetPosition(at);
    };
    mesh("Ahead", {0, 4, 10});
    mesh("Behind", {0, 0, -10});
    const json document = Parse();
    std::map<std::string, json> byName;
    for (const json& o : document["objects"])
        byName[o["name"]] = o;
    // y 3..5 is the top tenth of the view; x -1..1 is 0.5 -+ 1 / (2 * 5 * 16/9).
    const json& ahead = byName["Ahead"];
    ASSERT_TRUE(ahead.contains("screen")) << ahead.dump();
    const float half = 1.0f / (10.0f * 16.0f / 9.0f);
    const std::array<float, 4> expected{0.5f - half, 0.0f, 0.5f + half, 0.2f};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(ahead["screen"][k].get<float>(), expected[k], 1e-4f) << k;
    EXPECT_FALSE(byName["Behind"].contains("screen"));
    EXPECT_FALSE(byName["Eye"].contains("screen")) << "no mesh";
    EXPECT_FALSE(byName["Label"].contains("screen")) << "no mesh";
}

TEST_F(DumpFixture, WritesBytesThatAreNotUtf8AsReplacementCharacters) {
    // A name or a typed text with broken UTF-8 must not abort the dump.
    ui.world.CreateObject("Bad\xff")->AddComponent<pw::Text>()->text = "caf\xc3";
    const json document = Parse();
    const json& last = document["objects"].back();
    EXPECT_EQ(last["name"], "Bad\xef\xbf\xbd");
    EXPECT_EQ(last["text"], "caf\xef\xbf\xbd");
}

TEST_F(DumpFixture, WriteReplacesTheFileWholeOrLeavesItAlone) {
    pwtest::TempDir dir;
    const std::string path = dir.file("scene.json");
    std::ofstream(path) << "old";
    std::string error;
    ASSERT_TRUE(pw::WriteSceneDump(ui.world, path, &error)) << error;
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), pw::SceneDumpJson(ui.world));

    // A path that cannot be written (a folder is in the way, or the folder
    // does not exist): false with the path in the message, and no temporary
    // file left behind.
    const std::string folder = dir.file("taken");
    std::filesystem::create_directory(folder);
    for (const std::string& bad : {folder, dir.file("missing/scene.json")}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(pw::WriteSceneDump(ui.world, bad, &error));
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2) << "scene.json and the folder only";
}

}  // namespace
