#pragma once
// A small online-services server for tests, in this process, on a loopback
// port: it speaks the game server's interface (sessions with bearer
// tokens, score submissions with replays, boards, achievements) and takes
// every submission as proven at once. It can be stopped and started again
// on the same port, and told to answer a path with anything at all.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pwtest {

class FakeServicesServer {
  public:
    struct Submission {
        std::string id;
        std::string player;
        std::string leaderboard;
        std::int64_t score = 0;
        std::string replay;
    };
    // A canned answer; `handles` decides which requests it takes.
    struct Canned {
        std::function<bool(const std::string& method, const std::string& path)> handles;
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        // Wait this long before answering (a slow server).
        double delaySeconds = 0.0;
    };

    FakeServicesServer();
    ~FakeServicesServer();

    // Listens on 127.0.0.1 at `port` (0: a free one); false if it cannot.
    bool Start(int port = 0);
    // The same over TLS with the certificate and key in these PEM files.
    bool StartTls(const std::string& certFile, const std::string& keyFile, int port = 0);
    void Stop();
    bool running() const;
    int port() const { return port_; }
    std::string url() const {
        return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
    }

    // Answers matching requests with `canned` instead of the interface.
    void Answer(Canned canned);
    void ClearAnswers();
    // Forgets every session (a server whose database was reset).
    void ForgetSessions();

    std::vector<Submission> submissions() const;
    std::map<std::string, double> achievements(const std::string& player) const;
    int sessionsMade() const;
    // "METHOD PATH" of every request received, in order.
    std::vector<std::string> requests() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<class ServerBox> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    bool Listen(int port);
};

}  // namespace pwtest
