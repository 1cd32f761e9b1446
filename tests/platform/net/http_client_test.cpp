// The HTTP client against a real server on a loopback port: answers come
// back in order through the queue, and every way an answer can fail to
// come (no server, a slow one, one too large) is an answer of status 0
// with a reason, never a hang or a crash.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/http_client.hpp"
#include "support/fake_services_server.hpp"
#include "support/temp_dir.hpp"

namespace {

using pwtest::FakeServicesServer;

pw::HttpClient::Settings SettingsFor(int port) {
    pw::HttpClient::Settings settings;
    settings.url = *pw::ParseServiceUrl("http://127.0.0.1:" + std::to_string(port));
    settings.connectSeconds = 1.0;
    settings.readSeconds = 1.0;
    settings.maxAnswerBytes = 4096;
    return settings;
}

// Takes answers until `count` have come, waiting on the queue (bounded).
std::vector<pw::HttpAnswer> Collect(pw::HttpClient& client, std::size_t count) {
    std::vector<pw::HttpAnswer> answers;
    for (int i = 0; i < 100 && answers.size() < count; ++i) {
        client.WaitForAnswer(0.2);
        for (auto& a : client.Poll())
            answers.push_back(std::move(a));
    }
    return answers;
}

FakeServicesServer::Canned At(std::string path, int status, std::string body, double delay = 0) {
    FakeServicesServer::Canned c;
    c.handles = [path](const std::string&, const std::string& p) { return p == path; };
    c.status = status;
    c.body = std::move(body);
    c.delaySeconds = delay;
    return c;
}

TEST(HttpClient, AnswersComeBackInTheOrderSentWithStatusAndBody) {
    FakeServicesServer server;
    ASSERT_TRUE(server.Start());
    server.Answer(At("/big", 200, std::string(5000, 'x')));
    server.Answer(At("/fits", 200, std::string(4096, 'y')));
    pw::HttpClient client(SettingsFor(server.port()));

    pw::HttpRequest session;
    session.method = "POST";
    session.path = "/v1/session";
    session.body = R"({"name": "Ann"})";
    const auto first = client.Send(session);
    pw::HttpRequest missing;
    missing.path = "/v1/submissions/99";
    const auto second = client.Send(missing);
    pw::HttpRequest big;
    big.path = "/big";
    const auto third = client.Send(big);
    pw::HttpRequest fits;
    fits.path = "/fits";
    const auto fourth = client.Send(fits);

    const auto answers = Collect(client, 4);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].id, first);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_NE(answers[0].body.find("\"token\""), std::string::npos);
    EXPECT_EQ(answers[1].id, second);
    EXPECT_EQ(answers[1].status, 404);
    EXPECT_NE(answers[1].body.find("no such submission"), std::string::npos);
    // One byte past the cap is no answer at all; the cap itself is fine.
    EXPECT_EQ(answers[2].id, third);
    EXPECT_EQ(answers[2].status, 0);
    EXPECT_NE(answers[2].error.find("larger than 4096"), std::string::npos) << answers[2].error;
    EXPECT_TRUE(answers[2].body.empty());
    EXPECT_EQ(answers[3].id, fourth);
    EXPECT_EQ(answers[3].status, 200);
    EXPECT_EQ(answers[3].body.size(), 4096u);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, TheTokenGoesInTheAuthorizationHeader) {
    FakeServicesServer server;
    ASSERT_TRUE(server.Start());
    pw::HttpClient client(SettingsFor(server.port()));
    pw::HttpRequest session;
    session.method = "POST";
    session.path = "/v1/session";
    session.body = R"({"name": "Ann"})";
    client.Send(session);
    auto answers = Collect(client, 1);
    ASSERT_EQ(answers.size(), 1u);
    const std::string body = answers[0].body;
    const auto at = body.find("token-");
    ASSERT_NE(at, std::string::npos);
    const std::string token = body.substr(at, body.find('"', at) - at);

    pw::HttpRequest mine;
    mine.path = "/v1/achievements";
    client.Send(mine);
    mine.token = token;
    client.Send(mine);
    answers = Collect(client, 2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status, 401) << "no token sent";
    EXPECT_EQ(answers[1].status, 200);
}

TEST(HttpClient, NoServerAndASlowServerAreAnswersOfStatusZero) {
    int port = 0;
    {
        // A port that was just free: nothing listens there now.
        FakeServicesServer gone;
        ASSERT_TRUE(gone.Start());
        port = gone.port();
    }
    {
        pw::HttpClient client(SettingsFor(port));
        client.Send({});
        const auto answers = Collect(client, 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, 0);
        EXPECT_FALSE(answers[0].error.empty());
    }
    FakeServicesServer slow;
    ASSERT_TRUE(slow.Start());
    slow.Answer(At("/slow", 200, "{}", 2.5));
    auto settings = SettingsFor(slow.port());
    settings.readSeconds = 0.3;
    pw::HttpClient client(settings);
    pw::HttpRequest request;
    request.path = "/slow";
    client.Send(request);
    const auto answers = Collect(client, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_FALSE(answers[0].error.empty());
}

// A client dropped with requests still queued stops without waiting for them.
TEST(HttpClient, DestroyingTheClientDropsWhatIsQueued) {
    FakeServicesServer slow;
    ASSERT_TRUE(slow.Start());
    slow.Answer(At("/slow", 200, "{}", 0.5));
    {
        pw::HttpClient client(SettingsFor(slow.port()));
        pw::HttpRequest request;
        request.path = "/slow";
        for (int i = 0; i < 20; ++i)
            client.Send(request);
        EXPECT_GT(client.inFlight(), 0u);
    }
    // At most the request on its way reached the server.
    EXPECT_LE(slow.requests().size(), 1u);
}

}  // namespace

namespace {

// https: a server whose certificate the client's store does not hold is
// refused; given that certificate as the store, the same server answers.
TEST(HttpClient, HttpsChecksTheServersCertificate) {
    pwtest::TempDir dir;
    const std::string cert = dir.file("cert.pem");
    const std::string key = dir.file("key.pem");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a certificate";
    FakeServicesServer server;
    ASSERT_TRUE(server.StartTls(cert, key));
    ASSERT_EQ(server.url().rfind("https://", 0), 0u);

    pw::HttpRequest session;
    session.method = "POST";
    session.path = "/v1/session";
    session.body = R"({"name": "Ann"})";
    {
        auto settings = SettingsFor(server.port());
        settings.url.https = true;
        pw::HttpClient client(settings);
        client.Send(session);
        const auto answers = Collect(client, 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, 0) << "a certificate the platform does not trust";
        EXPECT_FALSE(answers[0].error.empty());
    }
    auto settings = SettingsFor(server.port());
    settings.url.https = true;
    settings.caFile = cert;
    pw::HttpClient client(settings);
    client.Send(session);
    const auto answers = Collect(client, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 200) << answers[0].error;
    EXPECT_NE(answers[0].body.find("\"token\""), std::string::npos);
}

}  // namespace
