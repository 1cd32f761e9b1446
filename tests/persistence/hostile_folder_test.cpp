// Hostile data folders: each case prepares a folder the way a player's
// machine may leave it, runs a short session (load, play, save, quit) on it,
// and checks that nothing crashed or hung, that a clear line was logged, and
// that the player's previous data was never replaced by defaults just
// because it could not be read: a damaged file is kept aside before a fresh
// one is written, a file that cannot be opened is left untouched.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/as_nobody.hpp"
#include "support/log_capture.hpp"
#include "support/settings_file.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using pw::PreferenceStore;

constexpr const char* kPrefsFile = "preferences.db";
// The player's data before the session.
constexpr IODataFile kPrevious{4.0f, 0.5f, 0.6f, 77, 5, 12.5f};
constexpr int kPreviousCoins = 900;

std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A short run of the game on `folder`: load, play a little, save, quit.
struct Session {
    std::unique_ptr<pw::World> world = std::make_unique<pw::World>();
    pw::Ref<IO> io;

    explicit Session(const std::string& folder) {
        world->SetDataFolder(folder);
        world->SetPrefs(PreferenceStore::Open(pw::DataPath(folder, kPrefsFile)));
        io = world->CreateObject("IO")->AddComponent<IO>();
        world->Frame(1.0 / 60.0);
    }
    void Play() {
        io->bs_arcade += 10;
        io->Save();
        world->prefs().Apply(
            PreferenceStore::Group().AddInt("TotalCash", 100).SetInt("Sling2Buy", 1));
        world->Frame(1.0 / 60.0);
    }
    void Quit() {
        world->NotifyQuit();
        world.reset();
    }
};

// A folder holding the player's previous data, written by a normal run.
void WritePrevious(const std::string& folder) {
    fs::create_directories(folder);
    std::string error;
    ASSERT_TRUE(
        pw::WriteFileAtomic(pw::DataPath(folder, IO::kFileName), EncodeDataFile(kPrevious), &error))
        << error;
    pwtest::LogCapture quiet;
    auto store = PreferenceStore::Open(pw::DataPath(folder, kPrefsFile));
    store->SetInt("TotalCash", kPreviousCoins);
    ASSERT_TRUE(store->Flush());
}

int CoinsIn(const std::string& path) {
    pwtest::LogCapture quiet;
    return PreferenceStore::Open(path)->GetInt("TotalCash", -1);
}

using pwtest::RunAsNobody;

struct Folder {
    pwtest::TempDir dir;
    std::string path = dir.file("data");
    std::string settings() const { return pw::DataPath(path, IO::kFileName); }
    std::string prefs() const { return pw::DataPath(path, kPrefsFile); }
};

// ---- The settings file damaged in many ways: kept aside, then a fresh one ----

TEST(HostileFolder, DamagedSettingsFileIsKeptAsideBeforeAFreshOne) {
    const auto full = EncodeDataFile(kPrevious);
    std::vector<std::pair<std::string, std::string>> contents = {
        {"empty", ""},
        {"text", "not a settings file"},
    };
    // Cut at every field boundary of the layout.
    for (std::size_t cut : {1,  5,   9,   13,  17,  18,  22,  38,  39,  43,  55,  59,  69, 82,
                            95, 105, 113, 125, 131, 137, 141, 145, 149, 153, 157, 161, 165}) {
        contents.emplace_back("cut at " + std::to_string(cut),
                              std::string(full.begin(), full.begin() + cut));
    }
    std::mt19937 random(8);
    for (int i = 0; i < 4; ++i) {
        std::string bytes(1 + random() % 400, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        contents.emplace_back("random bytes " + std::to_string(i), bytes);
    }
    for (const auto& [what, bytes] : contents) {
        SCOPED_TRACE(what);
        Folder f;
        WritePrevious(f.path);
        WriteRaw(f.settings(), bytes);
        pwtest::LogCapture log;
        Session run(f.path);
        EXPECT_EQ(run.io->bs_arcade, 0);
        run.Play();
        run.Quit();
        EXPECT_TRUE(log.contains("kept it as " + f.settings() + ".corrupt-1")) << what;
        EXPECT_EQ(ReadRaw(f.settings() + ".corrupt-1"), bytes);
        std::string error;
        auto saved = pw::ReadFileBytes(f.settings(), &error);
        ASSERT_TRUE(saved) << error;
        ASSERT_TRUE(DecodeDataFile(*saved).record);
        EXPECT_EQ(DecodeDataFile(*saved).record->bs_arcade, 10);
        EXPECT_EQ(CoinsIn(f.prefs()), kPreviousCoins + 100);
    }
}

// ---- One case per kind of hostile folder ----

struct Case {
    const char* name;
    bool asNobody;                         // permissions mean nothing to root
    std::function<void(Folder&)> prepare;  // after the previous data is written
    std::function<bool(const pwtest::LogCapture&, Session&)> during;  // true when as expected
    std::function<void(Folder&)> after;  // the player's data afterwards
};

void ExpectPreviousSettings(const Folder& f) {
    std::string error;
    auto bytes = pw::ReadFileBytes(f.settings(), &error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, EncodeDataFile(kPrevious));
}

TEST(HostileFolder, EachCaseKeepsThePlayersData) {
    const Case cases[] = {
        {"the data folder is a file", false,
         [](Folder& f) {
             fs::remove_all(f.path);
             WriteRaw(f.path, "a file where the folder should be");
         },
         [](const pwtest::LogCapture& log, Session& s) {
             return log.contains("settings file") && log.contains("preferences") &&
                    s.io->sensivity == 2.5f;
         },
         [](Folder& f) { EXPECT_EQ(ReadRaw(f.path), "a file where the folder should be"); }},
        {"the data folder is read-only", true,
         [](Folder& f) {
             chmod(f.dir.path().c_str(), 0755);
             chmod(f.path.c_str(), 0555);
         },
         [](const pwtest::LogCapture& log, Session& s) {
             // Read as they are; saves fail with a line, values stay in memory.
             return s.io->bs_arcade == kPrevious.bs_arcade + 10 &&
                    s.world->prefs().GetInt("TotalCash") == kPreviousCoins + 100 &&
                    log.contains("cannot write the settings file") &&
                    log.contains("cannot save 'TotalCash'");
         },
         [](Folder& f) {
             ExpectPreviousSettings(f);
             EXPECT_EQ(CoinsIn(f.prefs()), kPreviousCoins);
         }},
        {"the settings file may not be read", true,
         [](Folder& f) {
             chmod(f.dir.path().c_str(), 0755);
             chmod(f.path.c_str(), 0777);
             chmod(f.settings().c_str(), 0200);
         },
         [](const pwtest::LogCapture& log, Session& s) {
             return s.io->sensivity == 2.5f && log.contains("leaving the file untouched") &&
                    log.contains("not saving the settings");
         },
         [](Folder& f) {
             chmod(f.settings().c_str(), 0644);
             ExpectPreviousSettings(f);
             EXPECT_FALSE(fs::exists(f.settings() + ".corrupt-1"));
         }},
        {"the settings file is a folder", false,
         [](Folder& f) {
             fs::remove(f.settings());
             fs::create_directory(f.settings());
         },
         [](const pwtest::LogCapture& log, Session&) {
             return log.contains("is not a regular file");
         },
         [](Folder& f) { EXPECT_TRUE(fs::is_directory(f.settings())); }},
        {"the settings file is a FIFO", false,
         [](Folder& f) {
             fs::remove(f.settings());
             mkfifo(f.settings().c_str(), 0644);
         },
         [](const pwtest::LogCapture& log, Session&) {
             return log.contains("is not a regular file");
         },
         [](Folder& f) { EXPECT_TRUE(fs::is_fifo(f.settings())); }},
        {"the settings file is 200 MB", false,
         [](Folder& f) {
             fs::resize_file(f.settings(), std::uintmax_t{200} << 20);  // sparse
         },
         [](const pwtest::LogCapture& log, Session& s) {
             return s.io->sensivity == 2.5f && log.contains("larger than the limit") &&
                    log.contains(".corrupt-1");
         },
         [](Folder& f) {
             EXPECT_EQ(fs::file_size(f.settings() + ".corrupt-1"), std::uintmax_t{200} << 20);
             EXPECT_EQ(fs::file_size(f.settings()), kDataFileSize);
         }},
        {"the preference file is garbage", false,
         [](Folder& f) { WriteRaw(f.prefs(), std::string(3000, 'g')); },
         [](const pwtest::LogCapture& log, Session&) {
             return log.contains("is unusable") && log.contains(".corrupt-1");
         },
         [](Folder& f) {
             EXPECT_EQ(ReadRaw(f.prefs() + ".corrupt-1"), std::string(3000, 'g'));
             EXPECT_EQ(CoinsIn(f.prefs()), 100);
         }},
        {"the preference file is a folder", false,
         [](Folder& f) {
             fs::remove(f.prefs());
             fs::create_directory(f.prefs());
         },
         [](const pwtest::LogCapture& log, Session& s) {
             return log.contains("leaving it untouched") &&
                    s.world->prefs().GetInt("TotalCash") == 100;
         },
         [](Folder& f) {
             EXPECT_TRUE(fs::is_directory(f.prefs()));
             EXPECT_FALSE(fs::exists(f.prefs() + ".corrupt-1"));
         }},
        {"the preference file may not be read", true,
         [](Folder& f) {
             chmod(f.dir.path().c_str(), 0755);
             chmod(f.path.c_str(), 0777);
             chmod(f.prefs().c_str(), 0000);
         },
         [](const pwtest::LogCapture& log, Session& s) {
             return log.contains("leaving it untouched") &&
                    s.world->prefs().GetInt("TotalCash") == 100;
         },
         [](Folder& f) {
             chmod(f.prefs().c_str(), 0644);
             EXPECT_EQ(CoinsIn(f.prefs()), kPreviousCoins);
             EXPECT_FALSE(fs::exists(f.prefs() + ".corrupt-1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        WritePrevious(f.path);
        c.prepare(f);
        const auto session = [&] {
            pwtest::LogCapture log;
            Session run(f.path);
            run.Play();
            // Let the writer threads try, so what they report is in the log.
            run.io->Flush();
            run.world->prefs().Flush();
            const bool ok = c.during(log, run);
            run.Quit();
            if (!ok) {
                for (const auto& line : log.lines())
                    std::fprintf(stderr, "  %s\n", line.text.c_str());
            }
            return ok;
        };
        if (c.asNobody) {
            bool passed = false;
            if (!RunAsNobody(session, &passed)) {
                std::fprintf(stderr, "skipped '%s': no unprivileged user to run as\n", c.name);
                continue;
            }
            EXPECT_TRUE(passed);
        } else {
            EXPECT_TRUE(session());
        }
        c.after(f);
    }
}

// Another program holds the preference file locked for the whole run: the
// run keeps its values in memory, says so, and the file keeps the old coins.
TEST(HostileFolder, PreferenceFileLockedForTheWholeRun) {
    Folder f;
    WritePrevious(f.path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(f.prefs().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    pwtest::LogCapture log;
    {
        Session run(f.path);
        run.Play();
        EXPECT_EQ(run.world->prefs().GetInt("Sling2Buy"), 1);
        EXPECT_TRUE(log.contains("is busy"));
        run.Quit();
    }
    EXPECT_TRUE(log.contains("never reached"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(CoinsIn(f.prefs()), kPreviousCoins);
}

// The disk fills up in the middle of a run: writes fail with a line, the
// files keep the last content that fit, and the next run reads it.
TEST(HostileFolder, DiskFillingUpMidRun) {
    Folder f;
    WritePrevious(f.path);
    pwtest::LogCapture log;
    {
        Session run(f.path);
        run.Play();
        ASSERT_TRUE(run.io->Flush());
        ASSERT_TRUE(run.world->prefs().Flush());
        // No file may grow from here on, as on a full disk.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved;
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
        run.Play();
        EXPECT_FALSE(run.io->Flush());
        EXPECT_FALSE(run.world->prefs().Flush());
        run.Quit();
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_TRUE(log.contains("cannot write the settings file"));
    EXPECT_TRUE(log.contains("cannot save"));
    std::string error;
    auto saved = pw::ReadFileBytes(f.settings(), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(DecodeDataFile(*saved).record->bs_arcade, kPrevious.bs_arcade + 10);
    EXPECT_EQ(CoinsIn(f.prefs()), kPreviousCoins + 100);
}

// A settings file that is a symbolic link. Within the data folder the link
// is followed: saves go to the file it names and the link stays; a link to
// nothing is reported once, kept, and the new file is made where it points.
// A link to a file outside the folder is read, but nothing outside is
// renamed or replaced: the save takes the link's place (a damaged target is
// kept aside as the link itself), and the file it names stays as it was.
TEST(HostileFolder, SettingsFileBehindALink) {
    struct LinkCase {
        const char* name;
        bool outside;                       // the link leads out of the data folder
        std::optional<std::string> target;  // the linked file's bytes; none: missing
        int loaded;                         // bs_arcade the first run starts with
        const char* logged;                 // a fragment of the line the first run logs, or ""
    };
    const std::string previous = [] {
        const auto bytes = EncodeDataFile(kPrevious);
        return std::string(bytes.begin(), bytes.end());
    }();
    const LinkCase cases[] = {
        {"within the folder", false, previous, kPrevious.bs_arcade, ""},
        {"within the folder, to nothing", false, std::nullopt, 0,
         "symbolic link to a missing file; treating it as missing and keeping the link"},
        {"outside the folder", true, previous, kPrevious.bs_arcade, "outside the data folder"},
        {"outside the folder, to nothing", true, std::nullopt, 0, "writing a file in its place"},
        {"outside the folder, damaged", true, std::string("damaged"), 0, "(the link to "},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        WritePrevious(f.path);
        fs::remove(f.settings());
        const std::string target = c.outside ? f.dir.file("elsewhere.dat") : f.path + "/real.dat";
        if (c.target) WriteRaw(target, *c.target);
        fs::create_symlink(target, f.settings());
        pwtest::LogCapture log;
        {
            Session run(f.path);
            EXPECT_EQ(run.io->bs_arcade, c.loaded);
            run.Play();
            run.Quit();
        }
        {
            Session again(f.path);  // a second start reads what the first saved
            EXPECT_EQ(again.io->bs_arcade, c.loaded + 10);
            again.Quit();
        }
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        int reports = 0;
        for (const auto& line : log.lines())
            reports += line.text.find("symbolic link to a missing file") != std::string::npos;
        EXPECT_EQ(reports, c.target ? 0 : 1);

        std::string error;
        const std::string saved = c.outside ? f.settings() : target;
        auto bytes = pw::ReadFileBytes(saved, &error);
        ASSERT_TRUE(bytes) << error;
        ASSERT_TRUE(DecodeDataFile(*bytes).record);
        EXPECT_EQ(DecodeDataFile(*bytes).record->bs_arcade, c.loaded + 10);
        if (c.outside) {
            // The link is gone from its place (a damaged one kept aside as
            // itself), and the file it named is as it was, or still absent.
            EXPECT_FALSE(fs::is_symlink(f.settings()));
            EXPECT_EQ(fs::exists(target), c.target.has_value());
            if (c.target) {
                EXPECT_EQ(ReadRaw(target), *c.target);
            }
            const bool damaged = c.target && *c.target != previous;
            EXPECT_EQ(fs::is_symlink(f.settings() + ".corrupt-1"), damaged);
            if (damaged) {
                EXPECT_EQ(fs::read_symlink(f.settings() + ".corrupt-1"), target);
            }
        } else {
            EXPECT_TRUE(fs::is_symlink(f.settings()));
        }
        for (const auto& entry : fs::recursive_directory_iterator(f.dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
        }
    }
}

// Temporaries left by a save that was killed are removed at the next start;
// one of a process that still runs is not.
TEST(HostileFolder, StaleTemporariesAreRemovedAtStart) {
    Folder f;
    WritePrevious(f.path);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = f.settings() + ".tmp-" + std::to_string(gone) + "-0";
    const std::string live = f.settings() + ".tmp-" + std::to_string(getppid()) + "-3";
    const std::string other = f.settings() + ".tmp-notes";
    for (const std::string& path : {stale, live, other})
        WriteRaw(path, "partial");
    pwtest::LogCapture log;
    Session run(f.path);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(log.contains("removed 1 temporary file"));
    EXPECT_EQ(run.io->bs_arcade, kPrevious.bs_arcade);
    run.Quit();
}

}  // namespace
