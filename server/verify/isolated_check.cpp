/*
 * Forks a child for each run, which calls the wrapped check and sends the result back as text
 * through a pipe. The parent reads until the pipe closes or the deadline passes, kills a late
 * child, reaps it and only then decodes. A timeout, crash, exception or malformed answer becomes a
 * refused result, while a failed pipe or fork throws.
 */
#include "server/verify/isolated_check.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pw::server {

namespace {

// The child's answer on its pipe: "1|0 SCORE BOARD\nREASON".
std::string Encode(const CheckResult& result) {
    return std::string(result.accepted ? "1" : "0") + " " + std::to_string(result.score) + " " +
           result.leaderboard + "\n" + result.reason;
}

// Splits at the first newline and the first space only, so the reason may hold newlines and the
// board spaces. In "1 4200 arcade\n" the head is "4200 arcade" and its space sits at 4.
bool Decode(const std::string& text, CheckResult* out) {
    const auto line = text.find('\n');
    if (line == std::string::npos || line < 3 || (text[0] != '0' && text[0] != '1') ||
        text[1] != ' ')
        return false;
    const std::string head = text.substr(2, line - 2);
    const auto space = head.find(' ');
    if (space == std::string::npos) return false;
    try {
        std::size_t used = 0;
        out->score = std::stoll(head.substr(0, space), &used);
        // stoll stops quietly at a character it cannot use: "42x b" gives 42 with `used` 2, but
        // the space is at 3.
        if (used != space) return false;
    } catch (const std::exception&) {
        return false;
    }
    out->accepted = text[0] == '1';
    out->leaderboard = head.substr(space + 1);
    out->reason = text.substr(line + 1);
    return true;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

CheckResult Refused(const char* why) {
    return CheckResult{false, why, "", 0};
}

}  // namespace

RunChecker IsolatedCheck(RunChecker check, std::chrono::seconds limit) {
    return [check = std::move(check), limit](std::string_view replay, std::string_view board,
                                             std::int64_t claimed) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe for the check");
        const pid_t child = fork();
        if (child < 0) {
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            throw std::runtime_error("cannot start a process for the check");
        }
        if (child == 0) {
            close(pipeEnds[0]);
            std::string answer;
            try {
                answer = Encode(check(replay, board, claimed));
            } catch (...) {
                // _exit skips the exit handlers and stream buffers copied from the parent, which
                // would otherwise run or be flushed twice.
                _exit(3);
            }
            WriteAll(pipeEnds[1], answer);
            close(pipeEnds[1]);
            _exit(0);
        }
        // read reports the end only once every write end is closed; with this one open, each run
        // would last until the deadline.
        close(pipeEnds[1]);
        std::string answer;
        bool timedOut = false;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        while (true) {
            // Worked out anew on each pass, so partial reads and interrupted calls cannot stretch
            // the limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                break;
            }
            pollfd wait{pipeEnds[0], POLLIN, 0};
            const int ready = poll(&wait, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                timedOut = ready == 0;
                break;
            }
            const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        close(pipeEnds[0]);
        // Must come before waitpid, which would otherwise block for as long as the child plays on.
        if (timedOut) kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (timedOut) return Refused("the replay took too long to check");
        CheckResult result;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Decode(answer, &result))
            return Refused("the replay could not be checked");
        return result;
    };
}

}  // namespace pw::server
