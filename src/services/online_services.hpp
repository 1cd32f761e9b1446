#pragma once
// `OnlineServices`: the menu's online-services panel. It configures and
// activates the game-services provider, runs the sign-in toggle and its
// status line, serves the leaderboard and achievements buttons, and posts
// the coin balance to the leaderboard whenever the panel is enabled while
// the player is signed in. The automatic sign-in 2 s after the first start
// of a run happens once per run (`GameManager::isLogin`).
//
// The provider's answers come back through the callback queue bound to this
// component, so a late sign-in answer after the menu has gone is dropped.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Text;
}

class OnlineServices : public pw::Component {
  public:
    static constexpr float kAutoSignInSeconds = 2.0f;
    static constexpr double kAchievementProgress = 100.0;
    // The most characters of the provider's user name shown.
    static constexpr std::size_t kUserNameMaxLength = 32;
    static constexpr const char* kSignIn = "Sign In";
    static constexpr const char* kSignOut = "Sign Out";
    static constexpr const char* kSignedInAs = "Signed in as: ";
    static constexpr const char* kSignInFailed = "Sign-in failed";
    static constexpr const char* kPleaseLogin = "Please Login First";

    pw::Ref<pw::Text> signInButtonText;
    pw::Ref<pw::Text> authStatus;
    pw::Ref<pw::SceneObject> Button_Achievements;
    pw::Ref<pw::SceneObject> Button_Leaderboard;

    OnlineServices();

    void SignIn();
    void ShowLeaderBoard();
    void ShowAchievements();
    void SignInCallback(bool success);

    // The provider's user name made safe to show, by the same cleaner as
    // every outside text: cut to `kUserNameMaxLength` code points.
    static std::string CleanUserName(const std::string& name);

  protected:
    void OnEnable() override;
    void OnStart() override;

  private:
    void ShowButtons(bool shown);
};
