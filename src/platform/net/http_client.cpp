/*
 * Runs queued HTTP requests one at a time on a worker thread and hands the results back through a
 * second queue. Send wakes the worker, Work moves the oldest request out and lets Perform do the
 * blocking exchange, and Poll collects what has finished. Both queues, the id counter, sending_
 * and stopping_ are shared under mutex_; settings_ is const, so the worker reads it without the
 * lock.
 */
#include "platform/net/http_client.hpp"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

namespace pw {
namespace {

// Debian's bundle of the platform's trusted certificates.
constexpr const char* kPlatformBundle = "/etc/ssl/certs/ca-certificates.crt";

// Splits seconds into whole seconds and microseconds: 2.5 gives 2 and 500000. Zero and negative
// values are raised to one millisecond.
void SplitSeconds(double seconds, time_t& sec, time_t& usec) {
    const double clamped = std::max(0.001, seconds);
    sec = static_cast<time_t>(std::floor(clamped));
    usec = static_cast<time_t>((clamped - static_cast<double>(sec)) * 1e6);
}

}  // namespace

// The thread starts in the body, once every member it uses has been constructed.
HttpClient::HttpClient(Settings settings) : settings_(std::move(settings)) {
    worker_ = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Blocks until a request already in Perform returns, which can take as long as its timeouts
    // allow.
    worker_.join();
}

std::uint64_t HttpClient::Send(HttpRequest request) {
    std::uint64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Numbering and queueing share one lock, so ids rise in sending order even with several
        // calling threads.
        id = nextId_++;
        queue_.push_back({id, std::move(request)});
    }
    wake_.notify_one();
    return id;
}

std::vector<HttpAnswer> HttpClient::Poll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HttpAnswer> taken;
    taken.swap(answers_);
    return taken;
}

bool HttpClient::WaitForAnswer(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The second condition ends the wait early when no answer can still arrive.
    answered_.wait_for(lock, std::chrono::duration<double>(seconds),
                       [this] { return !answers_.empty() || (queue_.empty() && sending_ == 0); });
    return !answers_.empty();
}

bool HttpClient::WaitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return answered_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return queue_.empty() && sending_ == 0; });
}

std::size_t HttpClient::inFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + sending_;
}

void HttpClient::Work() {
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is touched, so stopping wins over waiting requests.
            if (stopping_) return;
            next = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock as the pop, so WaitIdle never sees a request that is in
            // neither place.
            ++sending_;
        }
        // Runs without the lock, so Send and Poll do not wait for the network.
        HttpAnswer answer = Perform(next);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Lowered together with storing the answer: a waiter that sees the client idle also
            // finds the answer.
            --sending_;
            answers_.push_back(std::move(answer));
        }
        answered_.notify_all();
    }
}

HttpAnswer HttpClient::Perform(const Queued& queued) {
    HttpAnswer answer;
    answer.id = queued.id;
    // One connection per request: the requests are few (a score, a board),
    // and a fresh connection never meets one the server has closed.
    httplib::Client client(settings_.url.Origin());
    time_t sec = 0, usec = 0;
    SplitSeconds(settings_.connectSeconds, sec, usec);
    client.set_connection_timeout(sec, usec);
    SplitSeconds(settings_.readSeconds, sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    if (settings_.url.https) {
        client.enable_server_certificate_verification(true);
        // A configured file takes precedence over the platform bundle. The error_code form of
        // exists reports a failed check as false instead of throwing.
        if (!settings_.caFile.empty()) {
            client.set_ca_cert_path(settings_.caFile);
        } else if (std::error_code ec; std::filesystem::exists(kPlatformBundle, ec)) {
            client.set_ca_cert_path(kPlatformBundle);
        }
    }

    httplib::Request request;
    request.method = queued.request.method;
    request.path = queued.request.path;
    request.set_header("Accept", "application/json");
    if (!queued.request.token.empty())
        request.set_header("Authorization", "Bearer " + queued.request.token);
    if (queued.request.method == "POST") {
        request.body = queued.request.body;
        request.set_header("Content-Type", "application/json");
    }
    // The body is collected here, so that a body past the cap stops the
    // transfer instead of filling the memory.
    std::string body;
    bool tooLarge = false;
    const std::size_t cap = settings_.maxAnswerBytes;
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t,
                                   std::uint64_t) {
        // Checked before appending, so body never exceeds the cap; an answer of exactly cap bytes
        // passes. Returning false cancels the transfer.
        if (body.size() + length > cap) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(request, response, error);
    // Tested before sent, because the cancelled transfer also fails and its general error would
    // hide the real reason.
    if (tooLarge) {
        answer.error = "the answer is larger than " + std::to_string(cap) + " bytes";
        return answer;
    }
    if (!sent) {
        answer.error = httplib::to_string(error);
        return answer;
    }
    // Any HTTP status counts as an answer, so a 404 arrives with its body and an empty error.
    answer.status = response.status;
    answer.body = std::move(body);
    return answer;
}

}  // namespace pw
