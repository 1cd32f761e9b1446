#pragma once
// Collects the log lines written while it lives, and keeps stderr quiet.

#include <string>
#include <vector>

#include "platform/device/log.hpp"

namespace pwtest {

class LogCapture {
  public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        pw::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int errors() const;
    int infos() const;
    // Lines at information level equal to `text`.
    int count(const std::string& text) const;
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    int sink_ = 0;
    bool quiet_;
};

}  // namespace pwtest
