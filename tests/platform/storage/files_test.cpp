/*
 * Exercises whole-file reading, the regular-file check and atomic replacement on real files in
 * temporary folders. Raw helpers prepare files and read them back apart from the code under test,
 * and folder listings reveal a temporary left behind. Failures come from the file system itself: a
 * missing path, a folder in the way, a file where a folder is needed, an oversized file or a limit
 * on file size.
 */
#include "platform/storage/files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "storage_test_helpers.hpp"
#include "support/temp_dir.hpp"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    // The range constructor copies each char, embedded NULs included; '\xff' becomes 255 whether
    // char is signed or not.
    return {text.begin(), text.end()};
}

// The names in a folder, to catch temporaries left behind.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted to let two listings be
    // compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReadFileBytes, ReadsWholeFilesWithinTheLimit) {
    struct Case {
        const char* name;
        std::string content;
        std::size_t limit;
    };
    // The explicit length 5 keeps the binary content whole, as its first byte is a NUL that would
    // otherwise end the literal. The limit is inclusive: 16 bytes pass with a limit of 16, and the
    // next test shows 17 failing.
    const Case cases[] = {
        {"empty", "", 16},
        {"binary", std::string("\0\x01\xff\n\r", 5), 16},
        {"exactly the limit", std::string(16, 'a'), 16},
        {"default limit", std::string(pw::kDefaultMaxFileBytes, 'b'), pw::kDefaultMaxFileBytes},
    };
    pwtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("save.dat");
        pwtest::WriteRaw(path, c.content);
        std::string error;
        const auto bytes = pw::ReadFileBytes(path, &error, c.limit);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(*bytes, Bytes(c.content));
    }
}

TEST(ReadFileBytes, FailsWithAMessage) {
    pwtest::TempDir dir;
    struct Case {
        const char* name;
        // Run when its case is reached, not when the table is built, so each file appears just
        // before it is read.
        std::function<std::string()> make;  // returns the path to read
        std::size_t limit;
        const char* fragment;
    };
    const Case cases[] = {
        {"missing", [&] { return dir.file("missing.dat"); }, pw::kDefaultMaxFileBytes,
         "No such file or directory"},
        {"one byte over",
         [&] {
             pwtest::WriteRaw(dir.file("over.dat"), std::string(17, 'a'));
             return dir.file("over.dat");
         },
         16, "limit"},
        // Sparse, so it costs no disk; reading it whole would take 8 GiB.
        {"huge",
         [&] {
             pwtest::WriteRaw(dir.file("huge.dat"), "");
             // Grows the empty file to 8 * 2^30 = 8589934592 bytes; the shift is done in uintmax_t
             // because the result does not fit a 32-bit int.
             std::filesystem::resize_file(dir.file("huge.dat"), std::uintmax_t{8} << 30);
             return dir.file("huge.dat");
         },
         pw::kDefaultMaxFileBytes, "limit"},
        {"a folder", [&] { return dir.path().string(); }, pw::kDefaultMaxFileBytes, "cannot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        std::string error;
        EXPECT_FALSE(pw::ReadFileBytes(path, &error, c.limit));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    // The error pointer is optional: with null, the empty result alone reports the failure.
    EXPECT_FALSE(pw::ReadFileBytes(dir.file("missing.dat"), nullptr));
}

TEST(FileExists, IsTrueForRegularFilesOnly) {
    pwtest::TempDir dir;
    // The file is empty on purpose: existence must not depend on having content.
    pwtest::WriteRaw(dir.file("save.dat"), "");
    EXPECT_TRUE(pw::FileExists(dir.file("save.dat")));
    EXPECT_FALSE(pw::FileExists(dir.file("missing.dat")));
    EXPECT_FALSE(pw::FileExists(dir.path().string()));
}

TEST(WriteFileAtomic, CreatesAndReplacesLeavingNoTemporary) {
    pwtest::TempDir dir;
    const std::string path = dir.file("save.dat");
    std::string error;
    ASSERT_TRUE(pw::WriteFileAtomic(path, Bytes("a much longer first content"), &error)) << error;
    EXPECT_EQ(pwtest::ReadRaw(path), "a much longer first content");
    // Shorter than the first content, so old bytes left at the tail would show. The empty write
    // after it must leave a file of zero length, not remove the file.
    ASSERT_TRUE(pw::WriteFileAtomic(path, Bytes("short"), &error)) << error;
    EXPECT_EQ(pwtest::ReadRaw(path), "short");
    ASSERT_TRUE(pw::WriteFileAtomic(path, {}, &error)) << error;
    EXPECT_EQ(pwtest::ReadRaw(path), "");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"save.dat"});
}

TEST(WriteFileAtomic, FailsCleanly) {
    struct Case {
        const char* name;
        // Prepares the folder; returns the path to write.
        std::function<std::string(const pwtest::TempDir&)> make;
    };
    // Both cases leave a save.dat holding "old": in the first it blocks the path as a false
    // parent, in the second it is a bystander beside the folder.
    const Case cases[] = {
        {"folder is a regular file",
         [](const pwtest::TempDir& dir) {
             pwtest::WriteRaw(dir.file("save.dat"), "old");
             return dir.file("save.dat") + "/inner.dat";
         }},
        {"a folder at the path",
         [](const pwtest::TempDir& dir) {
             pwtest::WriteRaw(dir.file("save.dat"), "old");
             std::filesystem::create_directory(dir.file("taken"));
             return dir.file("taken");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pwtest::TempDir dir;
        const std::string path = c.make(dir);
        // Taken after make has run, so a difference later can come only from the failed write.
        const auto before = Listing(dir.path());
        std::string error;
        EXPECT_FALSE(pw::WriteFileAtomic(path, Bytes("new"), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Listing(dir.path()), before);
        EXPECT_EQ(pwtest::ReadRaw(dir.file("save.dat")), "old");
    }
}

TEST(WriteFileAtomic, KeepsTheOldFileWhenTheDiskIsFull) {
    pwtest::TempDir dir;
    const std::string path = dir.file("save.dat");
    pwtest::WriteRaw(path, "old content");
    std::string error;
    {
        // The limit of 4 is well under the 21 bytes to be written, so the failure comes while
        // writing, when the old file must still be whole.
        pwtest::FileSizeLimit diskFull(4);
        EXPECT_FALSE(pw::WriteFileAtomic(path, Bytes("new content, too long"), &error));
    }
    EXPECT_NE(error.find("write"), std::string::npos) << error;
    EXPECT_EQ(pwtest::ReadRaw(path), "old content");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"save.dat"});
}

}  // namespace
