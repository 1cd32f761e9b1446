/*
 * Keeps a copy of each log line its sink receives, in order of arrival, and answers every query by
 * scanning that list afresh.
 */
#include "support/log_capture.hpp"

#include <algorithm>

namespace pwtest {

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    // The sink captures `this`, so the object must stay put until the destructor removes it.
    sink_ = pw::Log::AddSink([this](pw::LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
    if (quiet_) pw::Log::SetStderrEnabled(false);
}

LogCapture::~LogCapture() {
    pw::Log::RemoveSink(sink_);
    if (quiet_) pw::Log::SetStderrEnabled(true);
}

int LogCapture::errors() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) {
        return l.level == pw::LogLevel::Error;
    }));
}

int LogCapture::infos() const {
    // Whatever is not an error counts: five lines with two errors give 3.
    return static_cast<int>(lines_.size()) - errors();
}

int LogCapture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == pw::LogLevel::Info && l.text == text;
    }));
}

bool LogCapture::contains(const std::string& fragment) const {
    // Unlike count(), matches part of a line, at any level.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace pwtest
