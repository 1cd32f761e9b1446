// The leaderboard server under load on loopback: requests a second and the
// p50 and p99 latency of leaderboard reads and score submissions at 1, 8
// and 64 clients at once, each client on a kept-alive connection of its
// own; then how many queued runs one verifier's loop takes a second with a
// check that costs nothing (what the queue itself costs per run), and how
// many recorded runs the game's own check proves a second on one core.
//
// The database is a private PostgreSQL cluster started in a temporary
// folder (scripts/pg_cluster.sh) with its ordinary durability settings, or
// the one PELLWICK_BENCH_DB names. Bounded: each step stops after its
// request count or 5 seconds.
//   bench_server_load [--requests N]   (default 4000 a step)

#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/verify/game_version.hpp"
#include "app/verify/run_check.hpp"
#include "server/auth/token.hpp"
#include "server/http/api.hpp"
#include "server/http/listen.hpp"
#include "server/store/store.hpp"
#include "server/verify/game_check.hpp"
#include "server/verify/isolated_check.hpp"
#include "server/verify/worker.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
constexpr auto kStepLimit = std::chrono::seconds(5);
const std::string kBoard = "pellwick_arcade_level_1";

// A cluster of the bench's own, stopped and removed at the end.
class Cluster {
  public:
    Cluster() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pellwick-bench-pg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        const std::string command = "PW_PG_AUTH=trust bash '" PW_SOURCE_DIR
                                    "/scripts/pg_cluster.sh' start '" +
                                    folder_ + "'";
        if (FILE* out = popen(command.c_str(), "r")) {
            std::array<char, 512> line{};
            if (fgets(line.data(), line.size(), out)) address_ = line.data();
            pclose(out);
        }
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
            address_.pop_back();
    }
    ~Cluster() {
        if (folder_.empty()) return;
        const std::string command =
            "bash '" PW_SOURCE_DIR "/scripts/pg_cluster.sh' stop '" + folder_ + "' >/dev/null";
        if (std::system(command.c_str()) != 0) std::cerr << "could not stop the bench cluster\n";
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& address() const { return address_; }

  private:
    std::string folder_;
    std::string address_;
};

struct StepResult {
    std::size_t requests = 0;
    std::size_t failures = 0;
    double seconds = 0;
    double p50 = 0;
    double p99 = 0;
};

// `clients` threads, each sending `request` on its own connection until
// the step's count is reached or its time is up.
template <typename Request>
StepResult RunStep(int port, int clients, std::size_t total, const std::vector<std::string>& tokens,
                   Request request) {
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> failures = 0;
    std::vector<std::vector<double>> latencies(clients);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            const httplib::Headers headers = {{"Authorization", "Bearer " + tokens[c]}};
            while (next++ < total && Clock::now() - start < kStepLimit) {
                const auto sent = Clock::now();
                const bool ok = request(client, headers);
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!ok) ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    StepResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    result.requests = all.size();
    result.failures = failures;
    if (!all.empty()) {
        result.p50 = all[all.size() / 2];
        result.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return result;
}

void Print(const char* what, int clients, const StepResult& r) {
    std::printf("%-20s %3d clients  %7zu requests  %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms%s\n",
                what, clients, r.requests, r.requests / r.seconds, r.p50, r.p99,
                r.failures ? ("  FAILED: " + std::to_string(r.failures)).c_str() : "");
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t total = 4000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--requests" && i + 1 < argc) {
            total = std::stoul(argv[++i]);
        } else {
            std::cerr << "usage: bench_server_load [--requests N]\n";
            return 2;
        }
    }
    std::unique_ptr<Cluster> cluster;
    std::string address;
    if (const char* given = std::getenv("PELLWICK_BENCH_DB")) {
        address = given;
    } else {
        cluster = std::make_unique<Cluster>();
        address = cluster->address();
    }
    if (address.empty()) {
        std::cerr << "bench_server_load: no database (is PostgreSQL installed?)\n";
        return 1;
    }

    pw::server::Store store(address, 16);
    store.Migrate();
    pw::server::ApiLimits limits;
    limits.addressRate = limits.tokenRate = 1e9;
    limits.addressBurst = limits.tokenBurst = 1e9;
    // Two servers on one store: one answers a board's top from memory for
    // half a second (as pellwick-server does by default), one always asks
    // the database.
    pw::server::Api api(store, limits);
    limits.boardCacheAge = std::chrono::milliseconds(0);
    pw::server::Api uncachedApi(store, limits);
    httplib::Server http;
    httplib::Server uncachedHttp;
    for (httplib::Server* server : {&http, &uncachedHttp}) {
        server->new_task_queue = [] { return new httplib::ThreadPool(96); };  // httplib owns it
        server->set_keep_alive_max_count(100000);
    }
    api.Install(http);
    uncachedApi.Install(uncachedHttp);
    const int port = pw::server::BindServer(http, "127.0.0.1", 0);
    const int uncachedPort = pw::server::BindServer(uncachedHttp, "127.0.0.1", 0);
    std::thread serving([&] { http.listen_after_bind(); });
    std::thread uncachedServing([&] { uncachedHttp.listen_after_bind(); });
    while (!http.is_running() || !uncachedHttp.is_running())
        std::this_thread::yield();

    // A board of a thousand players, and a signed-in client for each load.
    std::vector<std::string> tokens;
    for (int i = 0; i < 1000; ++i) {
        const auto token = pw::server::NewToken();
        const auto player = store.CreatePlayer("Player " + std::to_string(i), token.hash);
        store.ReportScore(player, kBoard, (i * 7919) % 5000);
        tokens.push_back(token.text);
    }
    // A replay the size of a level's run with its frame times (about 40 kB).
    std::string replay;
    while (replay.size() < 40000)
        replay += "frame 0.016667 x60\n0.50 move 0.51 0.49\n";
    const std::string scoreBody =
        Json{{"leaderboard", kBoard}, {"score", 120}, {"replay", replay}}.dump();

    std::printf("bench_server_load: loopback, %u cores, up to %zu requests or %lld s a step\n",
                std::thread::hardware_concurrency(), total,
                static_cast<long long>(kStepLimit.count()));
    const auto readTop = [](httplib::Client& client, const httplib::Headers& headers) {
        const auto r = client.Get(("/v1/leaderboards/" + kBoard + "?top=10").c_str(), headers);
        return r && r->status == 200;
    };
    for (const int clients : {1, 8, 64})
        Print("leaderboard read", clients, RunStep(port, clients, total, tokens, readTop));
    for (const int clients : {1, 8, 64})
        Print("  from the database", clients,
              RunStep(uncachedPort, clients, total, tokens, readTop));
    for (const int clients : {1, 8, 64}) {
        const auto submit = RunStep(port, clients, total / 4, tokens,
                                    [&](httplib::Client& client, const httplib::Headers& headers) {
                                        const auto r = client.Post("/v1/scores", headers, scoreBody,
                                                                   "application/json");
                                        return r && r->status == 202;
                                    });
        Print("score submission", clients, submit);
    }

    // The queue alone: one verifier loop draining what was submitted, with
    // a check that accepts at once.
    std::ostringstream quiet;
    pw::server::Worker worker(
        store,
        [](std::string_view, std::string_view board, std::int64_t claimed) {
            return pw::server::CheckResult{true, "", std::string(board), claimed};
        },
        quiet);
    const auto start = Clock::now();
    std::size_t jobs = 0;
    while (Clock::now() - start < kStepLimit && worker.RunOne())
        ++jobs;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-20s   1 worker   %7zu runs      %8.0f runs/s (the queue's cost, no replay)\n",
                "verifier queue", jobs, jobs / seconds);

    // The game's own check on a recorded win of Arcade level 1, on one core:
    // runs a second, and how much faster than the run's own time.
    std::ifstream in(PW_SOURCE_DIR "/tests/server/replays/arcade_level1_won.run");
    std::stringstream recorded;
    recorded << in.rdbuf();
    std::string run = recorded.str();
    if (const auto at = run.find("run version "); at != std::string::npos)
        run.replace(at, run.find('\n', at) - at, std::string("run version ") + app::GameVersion());
    double runSeconds = 0;
    if (const auto parsed = app::ParseRunReplay(run); parsed.run)
        runSeconds = app::PlayRun(*parsed.run).seconds;
    // As pellwick-verifier runs it: in a child process a run.
    const auto check =
        pw::server::IsolatedCheck(pw::server::GameRunCheck(), std::chrono::seconds(60));
    const auto checkStart = Clock::now();
    int checked = 0;
    bool allAccepted = true;
    while (checked < 200 && Clock::now() - checkStart < kStepLimit) {
        allAccepted = allAccepted && check(run, kBoard, 28).accepted;
        ++checked;
    }
    const double checkSeconds = std::chrono::duration<double>(Clock::now() - checkStart).count();
    std::printf("%-20s   1 core     %7d runs      %8.1f runs/s  %.0fx the run's %.1f s%s\n",
                "verified replays", checked, checked / checkSeconds,
                runSeconds * checked / checkSeconds, runSeconds,
                allAccepted ? "" : "  FAILED: a run was refused");

    http.stop();
    uncachedHttp.stop();
    serving.join();
    uncachedServing.join();
    return 0;
}
