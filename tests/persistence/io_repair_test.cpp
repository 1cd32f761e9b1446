// Values out of range in the settings file: each field's check on its own,
// what the log line says was done, and the repair written back once.

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/files.hpp"
#include "support/log_capture.hpp"
#include "support/settings_file.hpp"
#include "support/temp_dir.hpp"

namespace {

// NaN compares unequal even to itself and infinity passes a plain "greater than 0" test, so each
// needs its own cases beside the finite bad values.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One run of the program: a world on the given folder with an IO in it. The folder is set before
// the component is added because IO loads its file as it is created. Leaving the scope that holds
// a Start destroys the world and so ends the run.
struct Start {
    std::unique_ptr<pw::World> world = std::make_unique<pw::World>();
    pw::Ref<IO> io;
    explicit Start(const pwtest::TempDir& dir) {
        world->SetDataFolder(dir.path().string());
        io = world->CreateObject("IO")->AddComponent<IO>();
    }
};

// Returns one field as its raw 32 bits, numbered 0 to 5 in the order the record is initialised.
// Comparing bits is stricter than ==: -0.0f equals 0.0f, yet their bits differ, so a clamp that
// left a negative zero would show. The index is not checked, so callers must stay below 6.
std::uint32_t Bits(const IODataFile& r, int field) {
    const std::uint32_t all[] = {
        std::bit_cast<std::uint32_t>(r.sensivity),    std::bit_cast<std::uint32_t>(r.music_volume),
        std::bit_cast<std::uint32_t>(r.sound_volume), std::bit_cast<std::uint32_t>(r.bs_arcade),
        std::bit_cast<std::uint32_t>(r.bs_time),      std::bit_cast<std::uint32_t>(r.bs_distance)};
    return all[field];
}

// Copies the live fields into a record by position. The order must stay that of the record:
// swapping the two volumes, for instance, would still compile.
IODataFile Of(const IO& io) {
    return {io.sensivity, io.music_volume, io.sound_volume,
            io.bs_arcade, io.bs_time,      io.bs_distance};
}

// One bad field in an otherwise sound record: only that field changes, the
// line names it and what it became, and the next start finds nothing wrong.
TEST(IORepair, EachFieldIsCheckedOnItsOwn) {
    // Sound values that differ from the defaults, so a reset shows.
    const IODataFile sound{4.0f, 0.5f, 0.6f, 120, 7, 33.5f};
    // One row of the table. The functions are plain pointers, so the lambdas cannot capture; they
    // can still use kNan and kInf because those are constants at namespace scope.
    struct Case {
        const char* what;
        void (*spoil)(IODataFile&);
        void (*expect)(IODataFile&);  // the sound record as repaired; null: kept as stored
        const char* note;             // in the log line
    };
    // The rows pin two kinds of repair. A finite volume outside 0 to 1 moves to the nearer end
    // (1.5 becomes 1), while a volume that is NaN or infinite says nothing useful and takes its
    // default (+inf becomes 0.3 for the music, not 1). Sensivity, bs_arcade and bs_distance are
    // reset rather than clamped.
    const Case cases[] = {
        {"sensivity 0", [](IODataFile& r) { r.sensivity = 0.0f; },
         [](IODataFile& r) { r.sensivity = 2.5f; }, "sensivity 0 reset to 2.5"},
        {"sensivity negative", [](IODataFile& r) { r.sensivity = -1.0f; },
         [](IODataFile& r) { r.sensivity = 2.5f; }, "sensivity -1 reset to 2.5"},
        {"sensivity NaN", [](IODataFile& r) { r.sensivity = kNan; },
         [](IODataFile& r) { r.sensivity = 2.5f; }, "sensivity nan reset to 2.5"},
        {"sensivity +inf", [](IODataFile& r) { r.sensivity = kInf; },
         [](IODataFile& r) { r.sensivity = 2.5f; }, "sensivity inf reset to 2.5"},
        {"sensivity -inf", [](IODataFile& r) { r.sensivity = -kInf; },
         [](IODataFile& r) { r.sensivity = 2.5f; }, "sensivity -inf reset to 2.5"},
        {"music_volume negative", [](IODataFile& r) { r.music_volume = -0.5f; },
         [](IODataFile& r) { r.music_volume = 0.0f; }, "music_volume -0.5 clamped to 0"},
        {"music_volume past 1", [](IODataFile& r) { r.music_volume = 1.5f; },
         [](IODataFile& r) { r.music_volume = 1.0f; }, "music_volume 1.5 clamped to 1"},
        {"music_volume NaN", [](IODataFile& r) { r.music_volume = kNan; },
         [](IODataFile& r) { r.music_volume = 0.3f; }, "music_volume nan reset to 0.3"},
        {"music_volume +inf", [](IODataFile& r) { r.music_volume = kInf; },
         [](IODataFile& r) { r.music_volume = 0.3f; }, "music_volume inf reset to 0.3"},
        {"sound_volume negative", [](IODataFile& r) { r.sound_volume = -2.0f; },
         [](IODataFile& r) { r.sound_volume = 0.0f; }, "sound_volume -2 clamped to 0"},
        {"sound_volume past 1", [](IODataFile& r) { r.sound_volume = 1.0001f; },
         [](IODataFile& r) { r.sound_volume = 1.0f; }, "sound_volume 1.0001 clamped to 1"},
        {"sound_volume -inf", [](IODataFile& r) { r.sound_volume = -kInf; },
         [](IODataFile& r) { r.sound_volume = 1.0f; }, "sound_volume -inf reset to 1"},
        {"bs_arcade negative", [](IODataFile& r) { r.bs_arcade = -1; },
         [](IODataFile& r) { r.bs_arcade = 0; }, "bs_arcade -1 reset to 0"},
        {"bs_arcade lowest int", [](IODataFile& r) { r.bs_arcade = INT_MIN; },
         [](IODataFile& r) { r.bs_arcade = 0; }, "bs_arcade"},
        {"bs_distance negative", [](IODataFile& r) { r.bs_distance = -3.0f; },
         [](IODataFile& r) { r.bs_distance = 0.0f; }, "bs_distance -3 reset to 0"},
        {"bs_distance NaN", [](IODataFile& r) { r.bs_distance = kNan; },
         [](IODataFile& r) { r.bs_distance = 0.0f; }, "bs_distance nan reset to 0"},
        {"bs_distance +inf", [](IODataFile& r) { r.bs_distance = kInf; },
         [](IODataFile& r) { r.bs_distance = 0.0f; }, "bs_distance inf reset to 0"},
        {"bs_distance -inf", [](IODataFile& r) { r.bs_distance = -kInf; },
         [](IODataFile& r) { r.bs_distance = 0.0f; }, "bs_distance -inf reset to 0"},
        // At the edges of their ranges, or never judged: kept as stored.
        {"bs_time negative", [](IODataFile& r) { r.bs_time = -9; }, nullptr, nullptr},
        {"bs_time lowest int", [](IODataFile& r) { r.bs_time = INT_MIN; }, nullptr, nullptr},
        {"smallest sensivity", [](IODataFile& r) { r.sensivity = 1e-6f; }, nullptr, nullptr},
        {"volumes at 0", [](IODataFile& r) { r.music_volume = r.sound_volume = 0.0f; }, nullptr,
         nullptr},
        {"volumes at 1", [](IODataFile& r) { r.music_volume = r.sound_volume = 1.0f; }, nullptr,
         nullptr},
        {"huge results",
         [](IODataFile& r) {
             // The results have no upper limit: the largest int and the largest finite float are
             // kept, though an infinite distance is reset.
             r.bs_arcade = INT_MAX;
             r.bs_distance = std::numeric_limits<float>::max();
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so no file from an earlier row can be loaded or counted.
        pwtest::TempDir dir;
        IODataFile stored = sound;
        c.spoil(stored);
        pwtest::StoreSettings(dir, stored);
        // Rows without an expect function want the stored record back unchanged. The others start
        // again from the sound record, so a repair that also touched a neighbouring field fails
        // the comparison.
        IODataFile expected = stored;
        if (c.expect) {
            expected = sound;
            c.expect(expected);
        }

        pwtest::LogCapture log;
        {
            // The run lives in its own scope so that its IO is gone before the second start;
            // otherwise the later one would be the duplicate that removes itself.
            Start run(dir);
            const IODataFile loaded = Of(*run.io);
            for (int field = 0; field < 6; ++field)
                EXPECT_EQ(Bits(loaded, field), Bits(expected, field)) << "field " << field;
            if (c.note) {
                // An ASSERT, because the next line takes the last log line and needs one to exist.
                ASSERT_EQ(log.errors(), 1);
                const std::string& line = log.lines().back().text;
                EXPECT_NE(line.find(c.note), std::string::npos) << line;
                EXPECT_NE(line.find("wrote the repaired values back"), std::string::npos) << line;
            } else {
                // The text after << is evaluated only when the check fails, and then there is at
                // least one line for back() to return.
                EXPECT_EQ(log.errors(), 0) << log.lines().back().text;
            }
            // Waits for pending writes before the file is read directly below.
            EXPECT_TRUE(run.io->Flush());
        }
        // The repair is on the disk: the next start has nothing to say.
        const IODataFile onDisk = pwtest::SavedSettings(dir);
        for (int field = 0; field < 6; ++field)
            EXPECT_EQ(Bits(onDisk, field), Bits(expected, field)) << "field " << field;
        // Drops the first run's repair line, so the count below belongs to the second start alone.
        log.clear();
        Start again(dir);
        EXPECT_EQ(log.errors(), 0);
    }
}

// A folder that takes the write and hands back other bytes: the fresh file
// is read once, found wrong, and the defaults stay in memory; nothing goes
// round again and only the first file is kept aside.
TEST(IORepair, FileThatReadsBackWrongEndsAfterOneRound) {
    pwtest::TempDir dir;
    // A valid record with values unlike the defaults: the load can fail only through the filter,
    // and the defaults seen below cannot have come from this file.
    pwtest::StoreSettings(dir, IODataFile{4.0f, 0.5f, 0.5f, 1, 2, 3.0f});
    // Flipping every bit of the first byte changes it whatever it was, on the first load and again
    // when the fresh file is read back. The empty check keeps bytes[0] from indexing an empty
    // vector.
    pw::SetReadFilterForTests([](const std::string&, std::vector<std::uint8_t>& bytes) {
        if (!bytes.empty()) bytes[0] ^= 0xFF;
    });
    pwtest::LogCapture log;
    {
        Start run(dir);
        // These are EXPECTs, not ASSERTs: a failure here must not return before the filter is
        // removed, or later tests would read altered bytes too.
        EXPECT_EQ(run.io->sensivity, 2.5f);
        EXPECT_EQ(run.io->bs_arcade, 0);
    }
    pw::SetReadFilterForTests({});
    EXPECT_EQ(log.errors(), 2);
    EXPECT_TRUE(log.contains("does not read back as written"));
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string(IO::kFileName) + ".corrupt-1")));
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(IO::kFileName) + ".corrupt-2")));
}

}  // namespace
