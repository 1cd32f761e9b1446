#pragma once
// Runs a test body as the unprivileged user "nobody", in a child process:
// root reads and writes any file, so a permission test means nothing as root.

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace pwtest {

// False when there is no such user to run as; otherwise `*passed` tells
// whether `body` returned true in the child.
inline bool RunAsNobody(const std::function<bool()>& body, bool* passed) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return false;
    const pid_t child = fork();
    if (child == 0) {
        if (getuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    *passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

}  // namespace pwtest
