#pragma once
// The game-services provider as the game reaches it: configuration and
// activation, sign-in with one answer, sign-out, the player's name, score
// and achievement reports answered through callbacks, and the provider's
// two screens. A world service (`world.Service<pw::GameServices>()`); this
// default one stands for a provider that is absent: nobody is ever signed
// in, every sign-in and report is answered "no", and no screen opens. The
// local stand-in (local_game_services.hpp), or a real provider, replaces it.
// Answers of a provider reach the game through the callback queue while
// their target lives; the default answers at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pw {

class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual void Configure(bool debugLog) { (void)debugLog; }
    virtual void Activate() {}
    virtual bool IsAuthenticated() const { return false; }
    // Interactive sign-in; `done` hears the result once, while `target` lives.
    virtual void Authenticate(std::function<void(bool)> done, std::weak_ptr<const void> target) {
        (void)target;
        if (done) done(false);
    }
    virtual void SignOut() {}
    virtual std::string UserName() const { return {}; }
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) {
        (void)score;
        (void)leaderboardId;
        if (done) done(false);
    }
    // Reports progress (0..100) on an achievement; `done` hears whether the
    // provider took it. Called only for a signed-in player.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> done) {
        (void)achievementId;
        (void)progress;
        if (done) done(false);
    }
    virtual void ShowLeaderboard() {}
    virtual void ShowAchievements() {}
};

}  // namespace pw
