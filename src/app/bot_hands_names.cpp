// The names of the bot's hands, on their own: the command line's parser
// (and its fuzz target) reads them without the bot.

#include "app/bot_hands.hpp"

namespace app {

std::optional<Hands> HandsFromName(std::string_view name) {
    if (name == "pointer") return Hands::Pointer;
    if (name == "keys") return Hands::Keys;
    if (name == "pad") return Hands::Pad;
    return std::nullopt;
}

const char* HandsName(Hands hands) {
    switch (hands) {
        case Hands::Pointer:
            return "pointer";
        case Hands::Keys:
            return "keys";
        case Hands::Pad:
            return "pad";
    }
    return "unknown";
}

}  // namespace app
