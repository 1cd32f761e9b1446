#include "platform/storage/file_writer.hpp"

#include <utility>

#include "platform/storage/files.hpp"

namespace pw {
namespace {

// How soon a failed write is tried again.
constexpr auto kRetryInterval = std::chrono::milliseconds(500);

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(std::string linksWithin)
    : linksWithin_(std::move(linksWithin)), thread_([this] { Run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        // One last attempt at what is still queued; the caller's Flush has
        // already waited for the saves of a normal quit.
        stopping_ = true;
        kick_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundFileWriter::Submit(const std::string& path, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        queue_[path] = std::move(bytes);
        kick_ = true;
    }
    wake_.notify_one();
}

bool BackgroundFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    // An attempt already under way may fail for a reason that is gone: only
    // one that starts from now on counts.
    const std::uint64_t mark = started_;
    kick_ = true;
    wake_.notify_one();
    progress_.wait(lock, [&] { return queue_.empty() || (finished_ > mark && lastFailed_); });
    return queue_.empty();
}

std::size_t BackgroundFileWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::vector<BackgroundFileWriter::Report> BackgroundFileWriter::TakeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    auto nextTry = Clock::now();
    for (;;) {
        if (stopping_ && (queue_.empty() || !kick_)) break;
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (!kick_ && Clock::now() < nextTry) {
            wake_.wait_until(lock, nextTry);
            continue;
        }
        kick_ = false;
        const std::uint64_t attempt = ++started_;
        // Every queued file, each with the newest content known when its
        // turn comes; a newer submit meanwhile stays queued.
        bool failed = false;
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : queue_)
            paths.push_back(path);
        for (const std::string& path : paths) {
            const std::vector<std::uint8_t> bytes = queue_[path];
            lock.unlock();
            std::string error;
            const bool ok = WriteFileAtomic(path, bytes, &error, linksWithin_);
            lock.lock();
            const auto queued = queue_.find(path);
            if (ok && queued != queue_.end() && queued->second == bytes) queue_.erase(queued);
            const auto failing = failing_.find(path);
            if (ok && failing != failing_.end()) {
                failing_.erase(failing);
                reports_.push_back({path, true, {}});
            } else if (!ok) {
                failed = true;
                if (failing == failing_.end() || failing->second != error) {
                    failing_[path] = error;
                    reports_.push_back({path, false, error});
                }
            }
        }
        lastFailed_ = failed;
        finished_ = attempt;
        nextTry = Clock::now() + (failed ? kRetryInterval : Clock::duration::zero());
        progress_.notify_all();
    }
}

}  // namespace pw
