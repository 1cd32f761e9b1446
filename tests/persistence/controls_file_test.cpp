// The controls file: read into the action layer and the eyes-and-hands
// settings at the start of a run, saved when either changes, a damaged or
// other-version file kept aside for the defaults while the folder's other
// files stay as they were, values out of their limits brought inside them,
// and cleared with the player's data.

#include "persistence/controls_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "persistence/controls_format.hpp"
#include "persistence/io.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using pw::Action;
using pw::Key;

// Binary mode keeps line ends as stored, so a kept copy can be compared byte for byte. A path that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the text
// is in the file before a following Start reads it.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A second Start within one test stands for the next run of the game, because the folder stays
// while the world is replaced. The folder is declared before the world, so it is destroyed after
// it.
struct ControlsFileTest : ::testing::Test {
    pwtest::TempDir dir;
    std::unique_ptr<pw::World> world;

    std::string path() const { return dir.file(ControlsFile::kFileName); }

    // A new run on the folder: its preferences, its settings file, its controls.
    pw::Ref<ControlsFile> Start() {
        // The old world has to go first: the assignment below builds the new world before it drops
        // the old one, so two worlds would otherwise use the same folder at once.
        world.reset();
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        // Kept in a file in the folder, so a preference such as TotalCash outlives the world that
        // set it.
        world->SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
        world->CreateObject("IO")->AddComponent<IO>();
        // The tests look at the bindings straight after Start, with no frame run, so the controls
        // must have been read by the time AddComponent returns.
        return world->CreateObject("ControlsFile")->AddComponent<ControlsFile>();
    }
    // Taken from the current world on each call; a reference held across Start would point into a
    // destroyed world.
    const pw::InputBindings& bindings() const { return world->actions().bindings(); }
    pw::AccessSettings& access() { return world->Service<pw::AccessSettings>(); }
    // Compares the settings one by one with a newly built AccessSettings. The revision is left out
    // on purpose: it counts changes and stays raised after Clear.
    void ExpectDefaults() {
        EXPECT_EQ(bindings(), pw::DefaultBindings());
        const pw::AccessSettings usual;
        EXPECT_EQ(access().interfaceScale, usual.interfaceScale);
        EXPECT_EQ(access().colourBlindPalette, usual.colourBlindPalette);
        EXPECT_EQ(access().reduceFlashing, usual.reduceFlashing);
        EXPECT_EQ(access().cameraShake, usual.cameraShake);
        EXPECT_EQ(access().togglePull, usual.togglePull);
        EXPECT_EQ(access().stickSensitivity, usual.stickSensitivity);
    }
};

TEST_F(ControlsFileTest, ChangesAreSavedAndReadByTheNextRun) {
    Start();
    ExpectDefaults();
    EXPECT_FALSE(fs::exists(path())) << "the defaults need no file";
    // A copy, because the action layer hands its bindings out as const; nothing changes until
    // SetBindings takes the copy.
    pw::InputBindings b = bindings();
    b[Action::View].keys = {Key::B};
    b[Action::Pull].buttons = {pw::PadButton::X};
    b[Action::Pull].axes = {};
    world->actions().SetBindings(b);
    world->Frame(0.02);
    // A setting changed and its revision raised: saved too.
    access().togglePull = true;
    // 175 and 150 differ from the defaults and lie inside the limits, so they must come back
    // unchanged rather than clamped.
    access().stickSensitivity = 175;
    access().interfaceScale = 150;
    access().colourBlindPalette = true;
    access().reduceFlashing = true;
    access().cameraShake = false;
    access().revision += 1;
    world->Frame(0.02);
    // Flush comes before the look at the disk, so the test does not depend on when a save is
    // carried out.
    ASSERT_TRUE(ControlsFile::data->Flush());
    ASSERT_TRUE(fs::exists(path()));

    // The world that made the changes is destroyed here, so the values checked below can only come
    // from the file.
    Start();
    EXPECT_EQ(bindings()[Action::View].keys, std::vector<Key>{Key::B});
    EXPECT_EQ(bindings()[Action::Pull].buttons, std::vector<pw::PadButton>{pw::PadButton::X});
    // An empty list is a choice of its own and must not be taken for a missing entry, which would
    // bring the default axes back.
    EXPECT_TRUE(bindings()[Action::Pull].axes.empty());
    EXPECT_EQ(bindings()[Action::Pause], pw::DefaultBindings()[Action::Pause]);
    EXPECT_TRUE(access().togglePull);
    EXPECT_EQ(access().stickSensitivity, 175);
    EXPECT_EQ(access().interfaceScale, 150);
    EXPECT_TRUE(access().colourBlindPalette);
    EXPECT_TRUE(access().reduceFlashing);
    EXPECT_FALSE(access().cameraShake);
}

TEST_F(ControlsFileTest, ASecondInstanceReadsNothingAndGoes) {
    Start();
    pw::InputBindings b = bindings();
    // N is set in the action layer but no frame has saved it yet, so a second instance that read
    // the file or applied the defaults would wipe it out.
    b[Action::View].keys = {Key::N};
    world->actions().SetBindings(b);
    auto second = world->CreateObject("ControlsFile")->AddComponent<ControlsFile>();
    world->Frame(0.02);
    EXPECT_NE(ControlsFile::data.get(), second.get());
    EXPECT_EQ(bindings()[Action::View].keys, std::vector<Key>{Key::N});
}

// Files that are not ours to read: kept aside, the defaults in use, the
// settings file and the preferences as they were.
TEST_F(ControlsFileTest, AnUnreadableOrOtherVersionFileIsKeptAsideForTheDefaults) {
    // Each text breaks one rule: the JSON syntax, the top-level type, the version or the type of a
    // value. One wrong value is enough for the whole file to be refused.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "{\"version\": 1, \"bindings\": {"},
        {"a list", "[1, 2]"},
        {"no version", "{\"bindings\": {}}"},
        {"a later version", "{\"version\": 2, \"access\": {\"togglePull\": true}}"},
        {"an older version", "{\"version\": 0}"},
        {"a version as text", "{\"version\": \"1\"}"},
        {"a setting of the wrong type", "{\"version\": 1, \"access\": {\"togglePull\": \"yes\"}}"},
        {"a number as text", "{\"version\": 1, \"access\": {\"stickSensitivity\": \"150\"}}"},
        {"keys that are not a list",
         "{\"version\": 1, \"bindings\": {\"pull\": {\"keys\": \"b\"}}}"},
        {"a key that is not a name", "{\"version\": 1, \"bindings\": {\"pull\": {\"keys\": [3]}}}"},
    };
    // This first run fills the two neighbouring files with values that are not the defaults, so
    // damage to them would show in the loop.
    Start();
    world->prefs().SetInt("TotalCash", 700);
    IO::data->sensivity = 4.0f;
    IO::data->Save();
    ASSERT_TRUE(IO::data->Flush());
    world->prefs().Flush();
    const std::string settings = ReadAll(dir.file(IO::kFileName));
    int n = 0;
    for (const auto& c : cases) {
        // The folder is shared by all rounds and the kept copies pile up, so the first case ends
        // in .corrupt-1 and the eleventh in .corrupt-11.
        ++n;
        WriteAll(path(), c.text);
        // Made before Start so that it catches the lines of reading, and anew in each round so
        // that exactly one error is expected each time.
        pwtest::LogCapture log;
        Start();
        ExpectDefaults();
        EXPECT_EQ(log.errors(), 1) << c.what;
        EXPECT_TRUE(log.contains("controls.json.corrupt-" + std::to_string(n))) << c.what;
        // The file is moved aside, not copied, which leaves its place free for the next save.
        EXPECT_FALSE(fs::exists(path())) << c.what;
        EXPECT_EQ(ReadAll(path() + ".corrupt-" + std::to_string(n)), c.text) << c.what;
        EXPECT_EQ(ReadAll(dir.file(IO::kFileName)), settings) << c.what;
        EXPECT_EQ(world->prefs().GetInt("TotalCash"), 700) << c.what;
        EXPECT_EQ(IO::data->sensivity, 4.0f) << c.what;
    }
    // A missing file is no fault: the defaults, with no line and no copy.
    pwtest::LogCapture log;
    // The last damaged file was moved away in the loop, so this run finds nothing at the path. The
    // copy that must not appear would be number 12.
    Start();
    ExpectDefaults();
    EXPECT_EQ(log.errors(), 0);
    EXPECT_FALSE(fs::exists(path() + ".corrupt-" + std::to_string(n + 1)));
    // After a file was kept aside, the next change is saved as usual.
    pw::InputBindings b = bindings();
    b[Action::View].keys = {Key::B};
    world->actions().SetBindings(b);
    world->Frame(0.02);
    ASSERT_TRUE(ControlsFile::data->Flush());
    Start();
    EXPECT_EQ(bindings()[Action::View].keys, std::vector<Key>{Key::B});
}

// Something that is not a file where the file goes is left as it is: the
// run plays on the defaults and keeps its changes in memory.
TEST_F(ControlsFileTest, AFolderInTheFilesPlaceIsLeftAlone) {
    fs::create_directory(path());
    WriteAll(path() + "/inside", "kept");
    pwtest::LogCapture log;
    Start();
    ExpectDefaults();
    EXPECT_EQ(log.errors(), 1);
    pw::InputBindings b = bindings();
    b[Action::View].keys = {Key::B};
    world->actions().SetBindings(b);
    world->Frame(0.02);
    // One more frame after the one that sees the change: a save that cannot be made must not undo
    // the binding later on.
    world->Frame(0.02);
    EXPECT_EQ(bindings()[Action::View].keys, std::vector<Key>{Key::B});
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_EQ(ReadAll(path() + "/inside"), "kept");
    EXPECT_FALSE(fs::exists(path() + ".corrupt-1"));
    EXPECT_TRUE(log.contains("not saving the controls"));
}

TEST_F(ControlsFileTest, ValuesOutsideTheirLimitsAreBroughtInsideAndWrittenBack) {
    // Stick sensitivity is held to 50 to 200 and interface scale to 75 to 200. A fraction goes to
    // the nearest whole number, so 137.6 becomes 138.
    const struct {
        const char* field;
        double stored;
        int expected;
    } cases[] = {
        {"stickSensitivity", 900, 200}, {"stickSensitivity", 10, 50}, {"stickSensitivity", -5, 50},
        {"stickSensitivity", 125, 125}, {"interfaceScale", 20, 75},   {"interfaceScale", 500, 200},
        {"interfaceScale", 137.6, 138},
    };
    for (const auto& c : cases) {
        std::ostringstream text;
        text << "{\"version\": 1, \"access\": {\"" << c.field << "\": " << c.stored << "}}";
        WriteAll(path(), text.str());
        pwtest::LogCapture log;
        Start();
        const int read = std::string(c.field) == "interfaceScale" ? access().interfaceScale
                                                                  : access().stickSensitivity;
        EXPECT_EQ(read, c.expected) << c.field << " " << c.stored;
        // A value out of its limits is repaired, not treated as damage, so no error is logged.
        EXPECT_EQ(log.errors(), 0);
        // Written back within a frame as in use.
        world->Frame(0.02);
        ASSERT_TRUE(ControlsFile::data->Flush());
        // The file is decoded directly instead of through another Start, which would bring a bad
        // value inside its limits again and hide that it had never been written back.
        const ControlsDecodeResult back = DecodeControls(ReadAll(path()));
        ASSERT_TRUE(back.record) << back.error;
        const pw::AccessSettings& a = back.record->access;
        EXPECT_EQ(std::string(c.field) == "interfaceScale" ? a.interfaceScale : a.stickSensitivity,
                  c.expected);
        EXPECT_TRUE(back.repairs.empty());
    }
}

// What a later build may write, or a hand left out: unknown names are left
// out, and what is missing keeps its default.
TEST_F(ControlsFileTest, UnknownNamesAreLeftOutAndMissingEntriesKeepTheirDefaults) {
    // In view, f13 and paddle1 are dropped and the second b adds nothing, leaving one key and one
    // button. The whole jump entry is skipped. Pull loses its axes but keeps its default keys and
    // buttons, which are not mentioned.
    WriteAll(path(), R"({
        "version": 1,
        "bindings": {
            "view": {"keys": ["b", "f13", "b"], "buttons": ["paddle1", "x"]},
            "jump": {"keys": ["j"]},
            "pull": {"axes": []}
        },
        "access": {"reduceFlashing": true, "futureSetting": 3}
    })");
    pwtest::LogCapture log;
    Start();
    // Starting from the defaults makes the comparison cover every action, so an entry the file
    // does not mention must be unchanged too.
    pw::InputBindings expected = pw::DefaultBindings();
    expected[Action::View].keys = {Key::B};
    expected[Action::View].buttons = {pw::PadButton::X};
    expected[Action::Pull].axes = {};
    EXPECT_EQ(bindings(), expected);
    EXPECT_TRUE(access().reduceFlashing);
    EXPECT_EQ(access().stickSensitivity, 100);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_TRUE(log.contains("f13"));
    EXPECT_TRUE(log.contains("jump"));
    EXPECT_TRUE(fs::exists(path()));
}

TEST_F(ControlsFileTest, ClearPutsBackTheDefaultsAndSavesThem) {
    Start();
    pw::InputBindings b = bindings();
    b[Action::Pull].keys = {Key::K};
    world->actions().SetBindings(b);
    access().togglePull = true;
    access().cameraShake = false;
    access().revision += 1;
    world->Frame(0.02);
    // Taken after the changes were made, so the later check sees only what Clear adds.
    const int revision = access().revision;
    ControlsFile::data->Clear();
    ExpectDefaults();
    EXPECT_GT(access().revision, revision) << "the settings' readers hear of it";
    // No frame runs between Clear and Flush, so Clear itself has to see to the save; otherwise the
    // next run could read the changed pull key back.
    ASSERT_TRUE(ControlsFile::data->Flush());
    Start();
    ExpectDefaults();
}

}  // namespace
