#pragma once
// The settings save file of a test's data folder, written and read directly.

#include <gtest/gtest.h>

#include <string>

#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "platform/storage/files.hpp"
#include "support/temp_dir.hpp"

namespace pwtest {

// Writes the settings file the next IO in that folder reads.
inline void StoreSettings(const TempDir& dir, const IODataFile& record) {
    std::string error;
    ASSERT_TRUE(pw::WriteFileAtomic(dir.file(IO::kFileName), EncodeDataFile(record), &error))
        << error;
}

// The settings as the file on disk holds them.
inline IODataFile SavedSettings(const TempDir& dir) {
    // Saves reach the disk from a writer thread.
    if (IO* io = IO::data.get()) io->Flush();
    std::string error;
    auto bytes = pw::ReadFileBytes(dir.file(IO::kFileName), &error);
    EXPECT_TRUE(bytes) << error;
    if (!bytes) return {};
    DataFileDecodeResult decoded = DecodeDataFile(*bytes);
    EXPECT_TRUE(decoded.record) << decoded.error;
    return decoded.record.value_or(IODataFile{});
}

}  // namespace pwtest
