#include "platform/ui/focus_keys.hpp"

#include "platform/input/input.hpp"

namespace pw {
namespace {

constexpr Key kFocusKeys[] = {Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Return};

}  // namespace

std::vector<FocusMove> FocusMovesFromKeys(const Input& input) {
    std::vector<FocusMove> moves;
    if (input.KeyWentDown(Key::Tab))
        moves.push_back(input.KeyHeld(Key::Shift) ? FocusMove::Previous : FocusMove::Next);
    const std::pair<Key, FocusMove> arrows[] = {{Key::Up, FocusMove::Up},
                                                {Key::Down, FocusMove::Down},
                                                {Key::Left, FocusMove::Left},
                                                {Key::Right, FocusMove::Right}};
    for (const auto& [key, move] : arrows) {
        if (input.KeyWentDown(key)) moves.push_back(move);
    }
    if (input.KeyWentDown(Key::Return)) moves.push_back(FocusMove::Press);
    return moves;
}

void ClaimFocusKeys(Input& input) {
    for (const Key key : kFocusKeys)
        input.ClaimKey(key);
}

}  // namespace pw
