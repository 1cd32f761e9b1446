#pragma once
// Makes `folder` the working directory while it lives, for a test that
// checks nothing lands in the working directory.

#include <filesystem>

namespace pwtest {

class InWorkingDir {
  public:
    explicit InWorkingDir(const std::filesystem::path& folder)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InWorkingDir() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    InWorkingDir(const InWorkingDir&) = delete;
    InWorkingDir& operator=(const InWorkingDir&) = delete;

  private:
    std::filesystem::path saved_;
};

}  // namespace pwtest
