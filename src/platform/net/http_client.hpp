#pragma once
// A small HTTP/JSON client for the online services. Requests are queued and
// sent one after another, in order, by a worker thread the client owns; the
// frame never waits on the network. Finished answers wait in a queue until
// the game takes them (`Poll`, once a frame on the main thread).
//
// An answer that did not come (no connection, a timeout, a body larger than
// `maxAnswerBytes`) has status 0 and says why in `error`. https addresses
// are checked against the platform's certificate store. The bearer token of
// a request is sent in its Authorization header and never logged.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/service_url.hpp"

namespace pw {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string path;            // "/v1/...", with any query
    std::string body;            // JSON, for a POST
    std::string token;           // bearer token; empty: none sent
};

struct HttpAnswer {
    std::uint64_t id = 0;  // what Send returned
    int status = 0;        // the HTTP status; 0: no answer
    std::string body;
    std::string error;  // status 0: why
};

class HttpClient {
  public:
    struct Settings {
        ServiceUrl url;
        double connectSeconds = 3.0;
        double readSeconds = 5.0;
        std::size_t maxAnswerBytes = 1 << 20;
        // The certificate bundle for https; empty: the platform's own.
        std::string caFile;
    };

    explicit HttpClient(Settings settings);
    // Stops the worker after the request it is sending; what is still
    // queued is dropped (its callers keep their own record of it).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a request; returns the id its answer will carry.
    std::uint64_t Send(HttpRequest request);
    // The answers finished since the last call, in the order they were sent.
    std::vector<HttpAnswer> Poll();
    // Waits at most `seconds` until an answer is ready to take or nothing is
    // queued or on its way; true when an answer is ready.
    bool WaitForAnswer(double seconds);
    // Waits at most `seconds` until nothing is queued or on its way; true
    // when so.
    bool WaitIdle(double seconds);
    // Requests queued or being sent.
    std::size_t inFlight() const;
    const Settings& settings() const { return settings_; }

  private:
    struct Queued {
        std::uint64_t id;
        HttpRequest request;
    };
    void Work();
    HttpAnswer Perform(const Queued& queued);

    const Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    std::deque<Queued> queue_;
    std::vector<HttpAnswer> answers_;
    std::size_t sending_ = 0;
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pw
