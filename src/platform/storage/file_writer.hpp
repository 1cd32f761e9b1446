#pragma once
// Replaces small files (the settings file) from a thread of its own, so the
// caller never waits for the disk. Each file is written with
// WriteFileAtomic: a kill at any instant leaves its old or its new content.
//
// Only the newest content of a file matters: a content queued while an
// older one waits replaces it. A write that fails stays queued and is tried
// again on the next submit, on a timer, and when the writer stops. The
// writer never logs: its reports are taken by the caller's thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pw {

class BackgroundFileWriter {
  public:
    // Links are followed as WriteFileAtomic does with `linksWithin`: only
    // to files in that folder, when one is given.
    explicit BackgroundFileWriter(std::string linksWithin = {});
    // Makes one last attempt at what is queued, then stops.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Queues `bytes` as the next content of the file at `path`.
    void Submit(const std::string& path, std::vector<std::uint8_t> bytes);
    // Waits until everything submitted is on the disk, or has failed once
    // more; true when all of it is on the disk.
    bool Flush();
    // Files whose newest content is not on the disk yet.
    std::size_t Pending() const;

    // What happened to a file: the first failure for each reason, and the
    // success that ends a run of failures.
    struct Report {
        std::string path;
        bool written = false;  // the file holds its newest content again
        std::string error;     // why the write failed
    };
    std::vector<Report> TakeReports();

  private:
    using Clock = std::chrono::steady_clock;
    void Run();

    const std::string linksWithin_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_;
    std::map<std::string, std::vector<std::uint8_t>> queue_;
    std::map<std::string, std::string> failing_;  // path -> the reason last reported
    std::vector<Report> reports_;
    std::uint64_t started_ = 0;   // attempts begun
    std::uint64_t finished_ = 0;  // the number of the last attempt that ended
    bool lastFailed_ = false;
    bool kick_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pw
