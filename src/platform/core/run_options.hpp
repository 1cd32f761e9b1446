#pragma once
// How this run was started, as far as scene content cares: a world service
// (`world.Service<pw::RunOptions>()`) the runner fills in before the first
// scene is built.

namespace pw {

struct RunOptions {
    // Developer controls (the match controller's debug panel) are built
    // into the game scenes.
    bool debug = false;
};

}  // namespace pw
