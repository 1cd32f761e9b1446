#pragma once
// Keeps what a library prints on stderr off the player's terminal.
//
// Sound and window libraries report a missing device in their own words
// (ALSA's configuration errors, OpenAL's "(EE)" lines, a missing
// XDG_RUNTIME_DIR) before the game reports it once in its own. While a
// `LibraryOutputCapture` lives, the process's stderr goes to a temporary
// file; when it ends, stderr is restored and every captured line is written
// to the log file as an information line naming `source`.
//
// Only the thread that holds the capture should log meanwhile: anything
// written to stderr in its scope is captured too.

#include <string>

namespace pw {

class LibraryOutputCapture {
  public:
    explicit LibraryOutputCapture(std::string source);
    ~LibraryOutputCapture();
    LibraryOutputCapture(const LibraryOutputCapture&) = delete;
    LibraryOutputCapture& operator=(const LibraryOutputCapture&) = delete;

  private:
    std::string source_;
    int savedStderr_ = -1;  // a duplicate of the real stderr; -1 when not capturing
    int captureFile_ = -1;
};

}  // namespace pw
