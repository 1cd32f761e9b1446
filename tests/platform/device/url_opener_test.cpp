// The desktop opener runs the system's opener with the address as one
// argument, never through a shell. A stand-in `xdg-open` on the PATH
// records what it was given.

#include "platform/device/url_opener.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

class DesktopOpener : public ::testing::Test {
  protected:
    // Puts a script ahead of the real opener on the PATH. It writes its argument count, a bar and
    // its first argument to args.tmp, then renames that to args, so args is complete from the
    // moment it exists and Received can poll for it.
    DesktopOpener() {
        const std::string script = dir.file("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << dir.file("args")
                              << ".tmp\"\nmv \"" << dir.file("args") << ".tmp\" \""
                              << dir.file("args") << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer from getenv.
        savedPath_ = path ? path : "";
        setenv("PATH", (dir.path().string() + ":" + savedPath_).c_str(), 1);
    }
    ~DesktopOpener() override { setenv("PATH", savedPath_.c_str(), 1); }

    // What the stand-in received, once it has run (empty if it never did).
    std::string Received() {
        // The script runs as a process of its own, so this polls for up to 200 * 10 ms = 2 s.
        for (int i = 0; i < 200 && !std::filesystem::exists(dir.file("args")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir.file("args"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    pwtest::TempDir dir;
    pwtest::LogCapture log;

  private:
    std::string savedPath_;
};

TEST_F(DesktopOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    pw::DesktopUrlOpener opener;
    // A shell would run the touch, end the command at the semicolon and split at the space. Passed
    // as one argument, the address arrives whole and the count is 1.
    const std::string url = "https://example.org/?q=$(touch " + dir.file("pwned") + ");x y";
    ASSERT_TRUE(opener.Open(url));
    EXPECT_EQ(Received(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
    EXPECT_EQ(opener.opened().size(), 1u);
}

TEST_F(DesktopOpener, RefusesOtherSchemesWithoutRunningAnything) {
    pw::DesktopUrlOpener opener;
    for (const char* url : {"file:///etc/passwd", "javascript:x", "-h", "", "mailto:"})
        EXPECT_FALSE(opener.Open(url)) << url;
    // Gives a script started by mistake time to write args; without the pause its absence would
    // prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(dir.file("args")));
    EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
