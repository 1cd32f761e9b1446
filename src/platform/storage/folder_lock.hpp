#pragma once
// One copy of the game per data folder: an advisory lock (flock) on the
// file "pellwick.lock" in the folder, held from the start of a run to its
// end. The lock belongs to the open file, so it ends with the process that
// holds it, however that process ends (a kill -9 included): a lock file a
// dead copy left behind is just a file, and the next start takes it.
//
// The file is never removed: removing it while another copy opens it would
// let two copies hold locks on two different files of the same name. It
// holds the holder's process id, for the message a second copy prints.

#include <optional>
#include <string>

namespace pw {

inline constexpr const char* kDataFolderLockFile = "pellwick.lock";

class DataFolderLock {
  public:
    enum class Outcome {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // no lock could be taken (e.g. a read-only folder without the file)
    };

    // Tries once, without waiting.
    static DataFolderLock Take(const std::string& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // Releases the lock; the file stays.
    ~DataFolderLock();

    Outcome outcome() const { return outcome_; }
    // The lock file's path.
    const std::string& path() const { return path_; }
    // InUse: the holder's process id, when its file names one.
    std::optional<long> holder() const { return holder_; }
    // Unavailable: why.
    const std::string& problem() const { return problem_; }

  private:
    DataFolderLock() = default;
    void Release();

    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string path_;
    std::optional<long> holder_;
    std::string problem_;
};

}  // namespace pw
