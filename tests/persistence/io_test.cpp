// The settings component: load at creation, save, reset on bad files, the
// single registered instance, and the save at quit.

#include "persistence/io.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "persistence/data_file_format.hpp"
#include "platform/core/world.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "support/working_dir.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A file that can't be opened yields an empty vector instead of an error, so a missing file shows
// up as a mismatch in the comparison that follows.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Copies the bytes out because a float in the stream need not be aligned. The caller must make
// sure that b holds at least offset + 4 bytes.
float FloatAt(const Bytes& b, std::size_t offset) {
    float f;
    std::memcpy(&f, b.data() + offset, sizeof f);
    return f;
}

// The same record as another .NET writer lays it out: the library carries
// its full display name.
Bytes ForeignStream(const IODataFile& record) {
    const Bytes ours = EncodeDataFile(record);
    const std::string library =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The one-byte length at offset 22 and the 15 characters of "Assembly-CSharp" after it,
    // offsets 22 to 37, are left out. The full name has 70 characters, so its length still fits in
    // one byte and the result is 55 bytes longer than ours.
    Bytes out(ours.begin(), ours.begin() + 22);  // header + library record up to its name
    out.push_back(static_cast<std::uint8_t>(library.size()));
    out.insert(out.end(), library.begin(), library.end());
    out.insert(out.end(), ours.begin() + 38, ours.end());
    return out;
}

struct IOTest : ::testing::Test {
    pwtest::TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder still exists.
    std::unique_ptr<pw::World> world;

    std::string path() const { return dir.file(IO::kFileName); }

    // A new run: a fresh world whose first scene carries an IO.
    pw::Ref<IO> Start() {
        // Replacing the pointer destroys the previous world, so a Ref from an earlier Start() must
        // not be used afterwards. The folder is set before AddComponent because the component
        // loads its file on creation.
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        return world->CreateObject("IO")->AddComponent<IO>();
    }

    static void ExpectDefaults(const IO& io) {
        EXPECT_EQ(io.sensivity, 2.5f);
        EXPECT_EQ(io.music_volume, 0.3f);
        EXPECT_EQ(io.sound_volume, 1.0f);
        EXPECT_EQ(io.bs_arcade, 0);
        EXPECT_EQ(io.bs_time, 0);
        EXPECT_EQ(io.bs_distance, 0.0f);
    }
};

TEST_F(IOTest, FirstStartWritesTheDefaultFileAndRegisters) {
    pwtest::LogCapture log;
    auto io = Start();
    ExpectDefaults(*io);
    EXPECT_EQ(IO::data, io);
    // Read without a Flush(): the default file must already be on disk when creation returns.
    EXPECT_EQ(ReadAll(path()), EncodeDataFile(IODataFile{}));
    EXPECT_EQ(fs::file_size(path()), kDataFileSize);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(IOTest, UnreadableFilesAreLoggedOnceAndReset) {
    // Every field differs from its default, so a bad file that was partly accepted would fail
    // ExpectDefaults.
    const Bytes valid = EncodeDataFile(IODataFile{4.0f, 0.5f, 0.5f, 10, 3, 2.0f});
    Bytes wrongClass = valid;
    wrongClass[44] = 'X';  // "XO+DataFile"
    Bytes trailing = valid;
    trailing.push_back(0);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", Bytes(valid.begin(), valid.begin() + 100)},
        {"another class", wrongClass},
        {"trailing garbage", trailing},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& c : cases) {
        // Written before Start() drops the previous round's world, so this also fails if tearing
        // that world down writes the file again.
        WriteAll(path(), c.bytes);
        pwtest::LogCapture log;
        auto io = Start();
        ExpectDefaults(*io);
        EXPECT_EQ(log.errors(), 1) << c.what;
        EXPECT_EQ(ReadAll(path()), EncodeDataFile(IODataFile{})) << c.what;
    }
}

TEST_F(IOTest, SavedValuesComeBackOnTheNextStartExactly) {
    auto io = Start();
    io->sensivity = 4.0f;
    io->bs_time = 77;  // nothing in the game writes it, yet it must survive
    io->bs_arcade = 1234;
    io->bs_distance = 56.7f;
    io->Save();
    // Waits for the save to reach the disk; the checks below read the file directly.
    ASSERT_TRUE(io->Flush());
    const Bytes file = ReadAll(path());
    ASSERT_EQ(file.size(), kDataFileSize);
    // 4.0f is 0x40800000, stored low byte first at offset 141, where the six values begin. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Bytes(file.begin() + 141, file.begin() + 145)), (Bytes{0x00, 0x00, 0x80, 0x40}));

    auto next = Start();
    EXPECT_EQ(next->sensivity, 4.0f);
    EXPECT_EQ(next->bs_time, 77);
    EXPECT_EQ(next->bs_arcade, 1234);
    EXPECT_EQ(next->bs_distance, 56.7f);
}

TEST_F(IOTest, QuitSavesUnsavedChangesAndLosingTheProcessDoesNot) {
    auto io = Start();
    io->music_volume = 0.8f;
    // Lost before any save: the file still holds the old volume.
    EXPECT_EQ(FloatAt(ReadAll(path()), 145), 0.3f);
    // Offset 145 holds music_volume, right after the four bytes of sensivity. Quitting has to
    // finish the write itself, since the file is read straight after without a Flush().
    world->NotifyQuit();
    EXPECT_EQ(FloatAt(ReadAll(path()), 145), 0.8f);
}

TEST_F(IOTest, SecondInstanceRemovesItselfAndLeavesTheFirstUntouched) {
    auto first = Start();
    // The file still holds 0.3, so a first instance that was reloaded or replaced would not show
    // 0.9.
    first->music_volume = 0.9f;  // unsaved
    auto second = world->CreateObject("IO")->AddComponent<IO>();
    world->Frame(0.02);
    EXPECT_FALSE(second);
    EXPECT_EQ(IO::data, first);
    EXPECT_EQ(IO::data->music_volume, 0.9f);
}

TEST_F(IOTest, RegisteredInstanceSurvivesSceneLoads) {
    auto io = Start();
    world->scenes().Add("next", [](pw::World& w) { w.CreateObject("IO")->AddComponent<IO>(); });
    // Also unsaved: an instance loaded from the file by the new scene would show 0 instead of 5.
    io->bs_arcade = 5;
    world->LoadScene("next");
    world->Frame(0.02);
    world->Frame(0.02);
    EXPECT_EQ(IO::data, io);
    EXPECT_EQ(IO::data->bs_arcade, 5);
}

TEST_F(IOTest, ForeignWriterFileIsReadAndWrittenBackInOurLayout) {
    const IODataFile values{3.5f, 0.25f, 0.75f, 900, 12, 42.5f};
    WriteAll(path(), ForeignStream(values));
    pwtest::LogCapture log;
    auto io = Start();
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(io->sensivity, 3.5f);
    EXPECT_EQ(io->bs_time, 12);
    // No value was changed, yet quitting still rewrites the file, which is how the long library
    // name disappears from it.
    world->NotifyQuit();
    EXPECT_EQ(ReadAll(path()), EncodeDataFile(values));
}

TEST_F(IOTest, OutOfRangeValuesFallBackWithOneLogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five of the six values are bad, but they share one log line. NaN has no nearest limit, so
    // sensivity gets its default, while 7.0 is cut to 1.0 and the negative volume, score and
    // distance rise to 0.
    WriteAll(path(), EncodeDataFile(IODataFile{nan, 7.0f, -1.0f, -5, -9, -3.0f}));
    pwtest::LogCapture log;
    auto io = Start();
    EXPECT_EQ(log.errors(), 1);
    EXPECT_EQ(io->sensivity, 2.5f);
    EXPECT_EQ(io->music_volume, 1.0f);
    EXPECT_EQ(io->sound_volume, 0.0f);
    EXPECT_EQ(io->bs_arcade, 0);
    EXPECT_EQ(io->bs_time, -9);  // kept as stored
    EXPECT_EQ(io->bs_distance, 0.0f);
}

TEST_F(IOTest, FailedWritesAreLoggedAndValuesStayInMemory) {
    // The data folder is a regular file: nothing can be created inside it.
    const std::string blocker = dir.file("not-a-folder");
    WriteAll(blocker, {1});
    world = std::make_unique<pw::World>();
    world->SetDataFolder(blocker);
    pwtest::LogCapture log;
    auto io = world->CreateObject("IO")->AddComponent<IO>();
    ExpectDefaults(*io);  // the missing file's reset could not be written
    EXPECT_EQ(log.errors(), 1);
    io->sensivity = 3.0f;
    io->Save();
    // Flush() reports each failure through its result, even when the log stays quiet about a
    // repeat.
    EXPECT_FALSE(io->Flush());
    io->Save();
    EXPECT_FALSE(io->Flush());
    // The same failure again adds no line.
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("cannot write the settings file"));
    EXPECT_EQ(io->sensivity, 3.0f);
}

TEST_F(IOTest, SaveReplacesTheFileWithoutLeavingTemporaries) {
    auto io = Start();
    for (int i = 0; i < 5; ++i) {
        io->bs_arcade = i;
        io->Save();
    }
    // Without this wait, a save still in progress could have its temporary file counted below.
    ASSERT_TRUE(io->Flush());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(IOTest, ClearResetsTheFileAndTheInstance) {
    auto io = Start();
    io->sensivity = 9.0f;
    io->bs_arcade = 3;
    io->Save();
    // The save before it was not flushed, so Clear() must also keep 9.0 and 3 from landing on top
    // of the defaults.
    io->Clear();
    ExpectDefaults(*io);
    EXPECT_EQ(ReadAll(path()), EncodeDataFile(IODataFile{}));
}

// A world with no data folder (a tool's, a test's) plays on the defaults
// in memory: a save file in the working directory is neither read nor
// replaced, and saving writes nothing there.
TEST_F(IOTest, WithoutADataFolderNothingIsReadOrWritten) {
    pwtest::LogCapture log;
    // With the working directory set to the folder holding the file, any fallback to a relative
    // path would find it and fail the checks.
    pwtest::InWorkingDir here(dir.path());
    const Bytes other = EncodeDataFile(IODataFile{4.0f, 0.5f, 0.5f, 900, 0, 75.0f});
    WriteAll(path(), other);
    world = std::make_unique<pw::World>();
    auto io = world->CreateObject("IO")->AddComponent<IO>();
    ExpectDefaults(*io);
    io->bs_arcade = 1200;
    io->Save();
    io->Flush();
    // Destroying the world first means a write made during teardown would be caught as well.
    world.reset();
    EXPECT_EQ(ReadAll(path()), other);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
