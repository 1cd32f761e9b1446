#pragma once
// The server's routes on a loopback port of their own, over a test's
// database, and a client that speaks to them.

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/http/api.hpp"
#include "server/http/listen.hpp"
#include "server/store/store.hpp"

namespace pwtest {

class ApiServer {
  public:
    ApiServer(const std::string& address, pw::server::ApiLimits limits)
        : store_(address, 4), api_(store_, limits) {
        store_.Migrate();
        api_.Install(http_);
        port_ = pw::server::BindServer(http_, "127.0.0.1", 0);
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // Requests before the accept loop runs would wait in the backlog;
        // a stop before it would be missed.
        while (!http_.is_running())
            std::this_thread::yield();
    }
    ~ApiServer() {
        http_.stop();
        thread_.join();
    }

    pw::server::Store& store() { return store_; }
    int port() const { return port_; }
    std::unique_ptr<httplib::Client> Client() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client->set_read_timeout(30, 0);
        return client;
    }

  private:
    pw::server::Store store_;
    pw::server::Api api_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

// A reply's status and its body as JSON (null when it is not JSON).
struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string text;
};

inline Reply Send(httplib::Client& client, const std::string& method, const std::string& path,
                  const std::string& body = "", const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result result = method == "POST"
                                 ? client.Post(path.c_str(), headers, body, "application/json")
                                 : client.Get(path.c_str(), headers);
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

// Signs a new player in; returns the token.
inline std::string SignIn(httplib::Client& client, const std::string& name) {
    const Reply reply = Send(client, "POST", "/v1/session", nlohmann::json{{"name", name}}.dump());
    if (reply.status != 200 || !reply.body.contains("token")) return "";
    return reply.body["token"].get<std::string>();
}

}  // namespace pwtest
