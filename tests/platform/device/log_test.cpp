// The log keeps the terminal quiet and its file bounded: information lines go
// to the file only (unless asked for), a file past its cap moves to ".1" and
// starts afresh without losing a line, and what a library prints on stderr
// during a device probe lands in the file instead of the terminal.

#include "platform/device/log.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/library_output.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::Log;
using pw::LogLevel;

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Restores the terminal defaults whatever a test changed.
struct LogTest : ::testing::Test {
    ~LogTest() override {
        Log::SetTerminalLevel(LogLevel::Warning);
        Log::CloseFile();
    }
};

struct TerminalCase {
    LogLevel terminalLevel;
    LogLevel line;
    bool shown;
};

TEST_F(LogTest, TheTerminalShowsOnlyLinesAtOrAboveItsLevel) {
    const TerminalCase cases[] = {
        {LogLevel::Warning, LogLevel::Info, false},   {LogLevel::Warning, LogLevel::Warning, true},
        {LogLevel::Warning, LogLevel::Outcome, true}, {LogLevel::Warning, LogLevel::Error, true},
        {LogLevel::Info, LogLevel::Info, true},       {LogLevel::Error, LogLevel::Outcome, false},
    };
    pwtest::TempDir dir;
    for (const TerminalCase& c : cases) {
        Log::SetTerminalLevel(c.terminalLevel);
        Log::OpenFile(dir.file("game.log"));
        testing::internal::CaptureStderr();
        Log::Write(c.line, "a line");
        const std::string printed = testing::internal::GetCapturedStderr();
        Log::CloseFile();
        const int level = static_cast<int>(c.line), shownFrom = static_cast<int>(c.terminalLevel);
        EXPECT_EQ(printed.find("a line") != std::string::npos, c.shown)
            << "line level " << level << ", terminal from " << shownFrom;
        // The file keeps every line whatever the terminal shows.
        EXPECT_EQ(ReadLines(dir.file("game.log")).back().substr(0, 1), "[")
            << "line level " << level;
    }
    EXPECT_EQ(ReadLines(dir.file("game.log")).size(), std::size(cases));
}

// Outside text in a message (a network's failure message, a player's name)
// can neither break its line nor fake another one.
TEST_F(LogTest, ControlCharactersInAMessageAreWrittenAsEscapes) {
    const struct {
        std::string message;
        std::string printed;
    } cases[] = {
        {"No fill\n[frame 0 t=0.000] E forged", "No fill\\n[frame 0 t=0.000] E forged"},
        {"cr\rlf", "cr\\rlf"},
        {std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
        {"tab\tand \xc3\xa9 stay", "tab\tand \xc3\xa9 stay"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::Format(LogLevel::Warning, c.message, {}),
                  "[frame 0 t=0.000] W " + c.printed);

    pwtest::TempDir dir;
    Log::OpenFile(dir.file("game.log"));
    pwtest::LogCapture quiet;
    Log::Warning("one\ntwo\nthree");
    Log::CloseFile();
    EXPECT_EQ(ReadLines(dir.file("game.log")).size(), 1u);
}

TEST_F(LogTest, AFileAtItsCapMovesAsideAndNoLineIsLost) {
    pwtest::TempDir dir;
    const std::string path = dir.file("game.log");
    constexpr std::size_t kCap = 300;
    pwtest::LogCapture quiet;
    ASSERT_TRUE(Log::OpenFile(path, kCap));
    constexpr int kLines = 40;  // several caps' worth
    for (int i = 0; i < kLines; ++i)
        Log::Info("line " + std::to_string(i));
    Log::CloseFile();

    EXPECT_LE(std::filesystem::file_size(path), kCap);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kCap);
    // The two files hold the most recent lines, in order, ending with the last.
    std::vector<std::string> kept = ReadLines(path + ".1");
    for (const std::string& line : ReadLines(path))
        kept.push_back(line);
    ASSERT_FALSE(kept.empty());
    const int first = kLines - static_cast<int>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NE(kept[i].find("] I line " + std::to_string(first + static_cast<int>(i))),
                  std::string::npos)
            << kept[i];
    }
}

TEST_F(LogTest, AFileAlreadyPastItsCapIsRotatedAtTheFirstLine) {
    pwtest::TempDir dir;
    const std::string path = dir.file("game.log");
    std::ofstream(path) << std::string(500, 'x') << '\n';
    pwtest::LogCapture quiet;
    ASSERT_TRUE(Log::OpenFile(path, 300));
    Log::Info("fresh");
    Log::CloseFile();
    ASSERT_EQ(ReadLines(path).size(), 1u);
    EXPECT_NE(ReadLines(path)[0].find("fresh"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), 501u);
}

TEST_F(LogTest, RotatingANewRunKeepsThePreviousLogAsDotOne) {
    pwtest::TempDir dir;
    const std::string path = dir.file("game.log");
    std::ofstream(path) << "old run\n";
    std::ofstream(path + ".1") << "older run\n";
    Log::RotateFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadLines(path + ".1"), std::vector<std::string>{"old run"});
    Log::RotateFile(dir.file("missing.log"));  // nothing to move: nothing happens
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.log.1")));
}

TEST_F(LogTest, LibraryChatterOnStderrGoesToTheLogInstead) {
    pwtest::LogCapture lines;
    testing::internal::CaptureStderr();
    {
        pw::LibraryOutputCapture capture("sound library");
        const char noise[] = "ALSA lib pcm.c: Unknown PCM default\nAL lib: (EE) no device\n";
        ASSERT_GT(write(STDERR_FILENO, noise, sizeof noise - 1), 0);
        std::fprintf(stderr, "buffered text\n");
    }
    std::fprintf(stderr, "after\n");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "after\n");
    ASSERT_EQ(lines.lines().size(), 3u);
    EXPECT_EQ(lines.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(lines.lines()[0].text, "sound library: ALSA lib pcm.c: Unknown PCM default");
    EXPECT_EQ(lines.lines()[1].text, "sound library: AL lib: (EE) no device");
    EXPECT_EQ(lines.lines()[2].text, "sound library: buffered text");
}

// A log file that cannot be written (a full disk: /dev/full refuses every
// write) is named on the terminal once, however many lines follow; the lines
// themselves still reach the terminal as usual.
TEST_F(LogTest, ALogFileThatCannotBeWrittenIsNamedOnTheTerminalOnce) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(Log::OpenFile("/dev/full"));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i)
        Log::Warning("warning " + std::to_string(i));
    Log::Info("detail");
    const std::string printed = testing::internal::GetCapturedStderr();
    std::size_t named = 0;
    for (std::size_t at = printed.find("/dev/full"); at != std::string::npos;
         at = printed.find("/dev/full", at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << printed;
    EXPECT_NE(printed.find("No space left on device"), std::string::npos) << printed;
    EXPECT_NE(printed.find("warning 4"), std::string::npos) << printed;
}

}  // namespace
