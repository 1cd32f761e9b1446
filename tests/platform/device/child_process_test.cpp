// A program of ours run beside the game: its exit status and its output
// file once it ends, a stop that ends it early, a program that cannot run,
// and a child still running when its handle goes.

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>

#include <fstream>
#include <string>

#include "platform/device/child_process.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(ChildProcess, EndsWithItsStatusAndItsOutputInTheFileNamed) {
    pwtest::TempDir dir;
    pw::ChildProcess child;
    std::string problem;
    ASSERT_TRUE(
        child.Start("/bin/sh", {"-c", "echo watched; exit 3"}, &problem, dir.file("out.txt")))
        << problem;
    child.Wait();
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.exitStatus(), 3);
    std::ifstream in(dir.file("out.txt"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "watched");
}

TEST(ChildProcess, AStopEndsItAndAProgramThatCannotRunSaysSo) {
    pw::ChildProcess child;
    std::string problem;
    ASSERT_TRUE(child.Start("/bin/sleep", {"30"}, &problem)) << problem;
    EXPECT_TRUE(child.Running());
    EXPECT_FALSE(child.exitStatus()) << "no status while it runs";
    child.Stop();
    child.Wait();
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.exitStatus(), -1) << "ended by the signal";

    EXPECT_FALSE(child.Start("/no/such/program", {}, &problem));
    EXPECT_NE(problem.find("/no/such/program"), std::string::npos) << problem;
    EXPECT_FALSE(child.Running());
}

TEST(ChildProcess, OneStillRunningWhenItsHandleGoesIsStoppedAndWaitedFor) {
    pid_t pid = 0;
    {
        pw::ChildProcess child;
        std::string problem;
        ASSERT_TRUE(child.Start("/bin/sleep", {"30"}, &problem)) << problem;
        pid = child.pid();
        ASSERT_GT(pid, 0);
    }
    // Waited for: no such process is left, not even a zombie.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
