#pragma once
// A fresh temporary folder for one test, removed with everything in it.

#include <filesystem>
#include <string>
#include <vector>

namespace pwtest {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Every file and folder below `folder`, as paths relative to it, sorted: what
// a test left there, to hold against what it should have.
std::vector<std::string> EntriesBelow(const std::filesystem::path& folder);

}  // namespace pwtest
