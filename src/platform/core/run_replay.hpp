#pragma once
// The replay of the run being played, as far as it has come (its input,
// seed and frame times, in the replay file's text): a world service
// (`world.Service<pw::RunReplay>()`) that the runner's recording fills. A
// finished match hands it, with its board and score, to the game-services
// provider. Without a recording `text` is empty and no run is submitted.

#include <functional>
#include <string>

namespace pw {

struct RunReplay {
    std::function<std::string()> text;

    std::string Text() const { return text ? text() : std::string(); }
};

}  // namespace pw
