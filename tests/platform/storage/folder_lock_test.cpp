// The data folder's lock: one holder at a time, released with its holder,
// and never turned into a file outside the folder by what the folder holds
// at the lock file's name.

#include "platform/storage/folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "storage_test_helpers.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Outcome = pw::DataFolderLock::Outcome;

TEST(DataFolderLock, OneHolderAtATimeAndTheFileOutlivesIt) {
    pwtest::TempDir dir;
    const std::string folder = dir.path().string();
    {
        const auto first = pw::DataFolderLock::Take(folder);
        ASSERT_EQ(first.outcome(), Outcome::Held) << first.problem();
        // Another open of the file is another holder, even in this process.
        const auto second = pw::DataFolderLock::Take(folder);
        EXPECT_EQ(second.outcome(), Outcome::InUse);
        EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
    }
    EXPECT_TRUE(fs::is_regular_file(dir.file(pw::kDataFolderLockFile)));
    EXPECT_EQ(pw::DataFolderLock::Take(folder).outcome(), Outcome::Held);
}

// What a folder may hold at the lock file's name before the game starts.
TEST(DataFolderLock, WhatIsFoundAtTheLockFilesName) {
    struct Case {
        const char* name;
        std::function<void(const pwtest::TempDir&)> prepare;
        Outcome outcome;
    };
    const auto lockIn = [](const pwtest::TempDir& d) { return d.file("data/pellwick.lock"); };
    const Case cases[] = {
        {"a file a killed copy left, naming a process",
         [&](const pwtest::TempDir& d) { pwtest::WriteRaw(lockIn(d), "999999\n"); }, Outcome::Held},
        {"a link to a file elsewhere",
         [&](const pwtest::TempDir& d) {
             pwtest::WriteRaw(d.file("elsewhere"), "the player's");
             fs::create_symlink(d.file("elsewhere"), lockIn(d));
         },
         Outcome::Held},
        {"a link to nothing elsewhere",
         [&](const pwtest::TempDir& d) { fs::create_symlink(d.file("nothing"), lockIn(d)); },
         Outcome::Held},
        {"a folder", [&](const pwtest::TempDir& d) { fs::create_directory(lockIn(d)); },
         Outcome::Unavailable},
        {"a FIFO", [&](const pwtest::TempDir& d) { mkfifo(lockIn(d).c_str(), 0644); },
         Outcome::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pwtest::TempDir dir;
        fs::create_directory(dir.file("data"));
        c.prepare(dir);
        const auto lock = pw::DataFolderLock::Take(dir.file("data"));
        EXPECT_EQ(lock.outcome(), c.outcome) << lock.problem();
        if (c.outcome == Outcome::Held) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockIn(dir))));
            EXPECT_EQ(pwtest::ReadRaw(lockIn(dir)), std::to_string(getpid()) + "\n");
        } else {
            EXPECT_FALSE(lock.problem().empty());
        }
        // Nothing outside the folder is made or changed.
        EXPECT_FALSE(fs::exists(dir.file("nothing")));
        if (fs::exists(dir.file("elsewhere"))) {
            EXPECT_EQ(pwtest::ReadRaw(dir.file("elsewhere")), "the player's");
        }
    }
}

}  // namespace
