#pragma once
// Game controllers through SDL's game-controller interface: its built-in
// mappings, SDL_GAMECONTROLLERCONFIG (which SDL reads itself) and, when the
// data folder holds one, a gamecontrollerdb.txt. One pad is in use at a
// time, the first connected; when it goes, the next attached one takes
// over. Its events reach the Input as pad events, axes rounded to what a
// replay writes so a recording replays exactly.
// Nothing of SDL shows through this header.

#include <memory>
#include <string>

#include "platform/input/input.hpp"

union SDL_Event;

namespace pw {

class GamePads {
  public:
    // Starts SDL's game-controller subsystem; a failure leaves pads that
    // report nothing (one log line). `mappingsFile` may not exist.
    explicit GamePads(const std::string& mappingsFile);
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Handles a controller event (device added or removed, button, axis);
    // false for any other event.
    bool Handle(const SDL_Event& event, double frameStart, Input& input);

    // An axis value as a replay line writes it (4 decimals, +y up).
    static float AxisValue(int raw, bool flip);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
