/*
 * Runs one child process at a time and keeps its pid until waitpid has collected it. A pid_ above
 * zero marks a child not yet collected; Wait and Running both set it back to 0 and fill status_.
 * Start and the destructor call Stop and then Wait, so an earlier child has ended before its pid
 * is given up.
 */
#include "platform/device/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace pw {

ChildProcess::~ChildProcess() {
    Stop();
    Wait();
}

void ChildProcess::Wait() {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t ended = -1;
    // A signal handled in this process can interrupt the wait, so EINTR tries again.
    while ((ended = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    status_ = ended == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = 0;
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         std::string* problem, const std::string& outputFile) {
    Stop();
    Wait();
    status_.reset();
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into words, which must not change until the spawn has returned.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        // Descriptor 1 is the child's standard output.
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (problem) *problem = "cannot run " + program + ": " + std::strerror(error);
        return false;
    }
    pid_ = pid;
    return true;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child has not ended yet.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return true;
    if (ended == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        status_ = -1;
    }
    pid_ = 0;
    return false;
}

void ChildProcess::Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
}

}  // namespace pw
