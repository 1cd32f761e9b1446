/*
 * Implements the Clipboard interface over SDL's clipboard calls, logging a failed copy and hiding
 * the class behind a factory function.
 */
#include "platform/window/sdl_clipboard.hpp"

#include <SDL.h>

#include "platform/device/log.hpp"

namespace pw {
namespace {

class SdlClipboard : public Clipboard {
  public:
    bool SetText(const std::string& utf8) override {
        if (SDL_SetClipboardText(utf8.c_str()) != 0) {
            Log::Warning(std::string("cannot copy to the clipboard: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    std::string GetText() const override {
        // SDL allocates this buffer for the caller, so it is copied and then released with
        // SDL_free. A null result reads as empty text.
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
};

}  // namespace

std::shared_ptr<Clipboard> CreateSdlClipboard() {
    return std::make_shared<SdlClipboard>();
}

}  // namespace pw
