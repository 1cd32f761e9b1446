// The desktop opener runs the system's opener with the address as one
// argument, never through a shell, and tells when it is missing or fails.
// A stand-in `xdg-open` on the PATH records what it was given and ends
// with the status it is told to.

#include "platform/device/url_opener.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

class DesktopOpener : public ::testing::Test {
  protected:
    DesktopOpener() {
        StandIn(0);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (dir.path().string() + ":" + savedPath_).c_str(), 1);
    }
    ~DesktopOpener() override { setenv("PATH", savedPath_.c_str(), 1); }

    // (Re)writes the stand-in so that it ends with `status`.
    void StandIn(int status) {
        const std::string script = dir.file("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << dir.file("args")
                              << ".tmp\"\nmv \"" << dir.file("args") << ".tmp\" \""
                              << dir.file("args") << "\"\nexit " << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    void OnlyOnPath(const std::string& folder) { setenv("PATH", folder.c_str(), 1); }

    // The late failures gathered over a short while (the stand-in has to end first).
    std::vector<std::string> LateFailures(pw::UrlOpener& opener) {
        std::vector<std::string> all;
        for (int i = 0; i < 50; ++i) {
            for (std::string& url : opener.TakeLateFailures())
                all.push_back(std::move(url));
            if (!all.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return all;
    }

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

TEST_F(DesktopOpener, AMissingOpenerIsAFailedOpenWithAWarning) {
    std::filesystem::create_directory(dir.file("empty"));
    OnlyOnPath(dir.file("empty"));
    pw::DesktopUrlOpener opener;
    EXPECT_FALSE(opener.Open("https://example.org/"));
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(log.contains("cannot run xdg-open to open https://example.org/"));
}

// The stand-in's status decides: success is quiet, a failure (xdg-open's
// 3 when no browser can be found) is reported once, with a warning.
TEST_F(DesktopOpener, AnOpenerThatEndsInFailureIsALateFailureOnce) {
    struct Case {
        int status;
        bool fails;
    };
    for (const Case c : {Case{0, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.status);
        std::filesystem::remove(dir.file("args"));
        StandIn(c.status);
        log.clear();
        pw::DesktopUrlOpener opener;
        const std::string url = "https://example.org/" + std::to_string(c.status);
        ASSERT_TRUE(opener.Open(url));
        ASSERT_EQ(Received(), "1|" + url);
        const std::vector<std::string> late = LateFailures(opener);
        if (c.fails) {
            EXPECT_EQ(late, std::vector<std::string>{url});
            EXPECT_TRUE(log.contains("xdg-open could not open " + url + " (status " +
                                     std::to_string(c.status) + ")"));
        } else {
            EXPECT_TRUE(late.empty());
        }
        EXPECT_TRUE(opener.TakeLateFailures().empty()) << "a failure is given once";
    }
}

}  // namespace
