#pragma once
// The local stand-in for the game-services provider. Every run starts
// signed out; a sign-in is answered after `signInSeconds` of unscaled time,
// accepted (with the profile's stored name) or refused as scripted. The
// best posted score of each leaderboard and the progress of each
// achievement (never lowered) are kept across runs in the provider's own
// file in the data folder (provider_store.hpp) and listed by its two
// screens; each request is written to the log.
//
// A sign-in opens the provider's dialog (`signInDialogOpen`), answered by
// the player (`AcceptSignIn`, `RefuseSignIn`) when `playerAnswers` is set
// (a person at a window), else by the script after `signInSeconds`. The two
// screens stay open until `CloseScreen`. An overlay of the scenes draws
// this state and routes the player's clicks; this layer draws nothing.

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

    // What is open over the game.
    enum class Screen { None, Leaderboard, Achievements };
    Screen screen() const { return screen_; }
    void CloseScreen();
    bool signInDialogOpen() const { return static_cast<bool>(dialog_); }
    // The name a sign-in would take (the profile's), as stored: outside
    // text, to be cleaned before it is shown.
    std::string signInName() const;
    // The player's answer to the open dialog; it reaches the sign-in's
    // listener through the callback queue. No dialog: nothing happens.
    void AcceptSignIn();
    void RefuseSignIn();

    // Script.
    // The dialog waits for the player's answer; false: the script answers.
    bool playerAnswers = false;
    bool acceptSignIn = true;
    double signInSeconds = 0.5;
    // Where the accepted player's name comes from (the profile's name key).
    std::string nameKey = "PlayerName";
    // The name an account takes when the profile has none (the menu's).
    std::string unnamedPlayer = "Player";

    const std::map<std::string, std::int64_t>& scores() const { return scores_; }
    const std::map<std::string, double>& achievements() const { return achievements_; }
    int signInRequests() const { return signInRequests_; }
    int screensShown() const { return screens_; }

  private:
    struct SignInDialog {
        std::function<void(bool)> done;
        std::weak_ptr<const void> target;
    };
    // Closes the dialog and hands its listener the answer `accept`.
    void AnswerSignIn(bool accept, bool throughQueue);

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
    // What is open over the game.
    std::shared_ptr<SignInDialog> dialog_;
    Screen screen_ = Screen::None;
};

}  // namespace pw
