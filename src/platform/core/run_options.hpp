#pragma once
// How this run was started, as far as scene content cares: a world service
// (`world.Service<pw::RunOptions>()`) the runner fills in before the first
// scene is built.

namespace pw {

struct RunOptions {
    // Developer controls (the match controller's debug panel) are built
    // into the game scenes.
    bool debug = false;
    // A person plays at a window: the local advertising and game-services
    // stand-ins wait for the player's answers (closing a house card, the
    // sign-in dialog) instead of answering by their script.
    bool playerAtWindow = false;
    // Frames come at a fixed time step (`--fixed-dt`), so that a seed and a
    // recorded input play the same run twice: what a frame would take from
    // another thread when it arrives (a purchase's answer from the disk) is
    // waited for instead, so it always lands in the same frame.
    bool repeatable = false;
    // The online-services server given on the command line (checked
    // already); empty: the choice kept in the settings decides.
    std::string servicesUrl;
};

}  // namespace pw
