#pragma once
// The system clipboard, for text. A world service:
// `world.Service<pw::Clipboard>()`.
//
// This base class is the null twin of a headless run: the text stays in
// memory, so a copy can still be read back. The window's form puts it on
// the desktop's clipboard.

#include <string>

namespace pw {

class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's text; false when the system refused it.
    virtual bool SetText(const std::string& utf8) {
        text_ = utf8;
        return true;
    }
    virtual std::string GetText() const { return text_; }

  private:
    std::string text_;
};

}  // namespace pw
