#include "platform/window/message_box.hpp"

#include <SDL.h>

namespace pw {

bool ShowErrorBox(const std::string& title, const std::string& text) {
    // SDL shows a simple box without its video subsystem being started.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace pw
