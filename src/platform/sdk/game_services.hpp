#pragma once
// The game-services provider as the game reaches it: whether a player is
// signed in, and achievement progress reports answered through a callback.
// A world service (`world.Service<pw::GameServices>()`); this default one
// stands for a provider that is absent, so nobody is ever signed in and
// nothing is reported. A real provider, or a local stand-in, replaces it.

#include <functional>
#include <string>

namespace pw {

class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual bool IsAuthenticated() const { return false; }
    // Reports progress (0..100) on an achievement; `done` hears whether the
    // provider took it. Called only for a signed-in player.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> done) {
        (void)achievementId;
        (void)progress;
        if (done) done(false);
    }
};

}  // namespace pw
