#pragma once
// The local stand-in for the game-services provider. Every run starts
// signed out; a sign-in is answered after `signInSeconds` of unscaled time,
// accepted (with the profile's stored name) or refused as scripted. The
// best posted score of each leaderboard and the progress of each
// achievement (never lowered) are kept across runs in the provider's own
// file in the data folder (provider_store.hpp) and listed by its two
// screens; each request is written to the log.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/sdk/game_services.hpp"

namespace pw {

class World;
class DelayedAnswers;
class ProviderStore;

class LocalGameServices : public GameServices {
  public:
    // Loads the record kept in the world's data folder.
    explicit LocalGameServices(World& world);
    ~LocalGameServices() override;

    void Configure(bool debugLog) override;
    void Activate() override;
    bool IsAuthenticated() const override { return active_ && signedIn_; }
    void Authenticate(std::function<void(bool)> done, std::weak_ptr<const void> target) override;
    void SignOut() override;
    std::string UserName() const override { return IsAuthenticated() ? name_ : std::string(); }
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done) override;
    void ShowLeaderboard() override;
    void ShowAchievements() override;

    // Script.
    bool acceptSignIn = true;
    double signInSeconds = 0.5;
    // Where the accepted player's name comes from (the profile's name key).
    std::string nameKey = "PlayerName";

    const std::map<std::string, std::int64_t>& scores() const { return scores_; }
    const std::map<std::string, double>& achievements() const { return achievements_; }
    int signInRequests() const { return signInRequests_; }
    int screensShown() const { return screens_; }

  private:
    World& world_;
    DelayedAnswers& answers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool active_ = false;
    bool signedIn_ = false;
    std::string name_;
    std::map<std::string, std::int64_t> scores_;
    std::map<std::string, double> achievements_;
    std::unique_ptr<ProviderStore> store_;
    int signInRequests_ = 0;
    int screens_ = 0;
};

}  // namespace pw
