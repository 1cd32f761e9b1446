/*
 * Drives the sign-in panel and its two buttons from the state of `pw::GameServices`. `OnStart`
 * readies the provider and may schedule `SignIn`, which either signs out at once or asks the
 * provider, whose answer reaches `SignInCallback` to set the texts and buttons. The leaderboard
 * and achievements handlers ask `IsAuthenticated` again on each press, since the panel keeps no
 * sign-in state of its own.
 */
#include "services/online_services.hpp"

#include <cstdint>

#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/game_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/outside_text.hpp"
#include "platform/ui/text.hpp"
#include "services/service_ids.hpp"

namespace {

void SetText(const pw::Ref<pw::Text>& label, std::string text) {
    if (pw::Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

OnlineServices::OnlineServices() {
    // `Invoke` finds its method by string: `OnStart` schedules "SignIn", so this name and that one
    // must stay equal.
    Expose("SignIn", &OnlineServices::SignIn);
    Expose("ShowLeaderBoard", &OnlineServices::ShowLeaderBoard);
    Expose("ShowAchievements", &OnlineServices::ShowAchievements);
}

std::string OnlineServices::CleanUserName(const std::string& name) {
    return pw::CleanOutsideText(name, kUserNameMaxLength);
}

void OnlineServices::OnEnable() {
    pw::GameServices& services = world().Service<pw::GameServices>();
    if (!services.IsAuthenticated()) return;
    const std::int64_t cash = world().prefs().GetInt(PrefKeys::TotalCash);
    // The answer is only logged and the lambda captures nothing of the panel, so it may arrive
    // after the panel has gone.
    services.ReportScore(cash, ServiceIds::leaderboard_top_player, [](bool ok) {
        pw::Log::Info(ok ? "Leaderboard update success" : "Leaderboard update failed");
    });
}

void OnlineServices::OnStart() {
    pw::GameServices& services = world().Service<pw::GameServices>();
    services.Configure(true);
    services.Activate();
    GameManager& gm = GameManager::Instance();
    // The flag is set when the sign-in is scheduled, not when it succeeds, so a failed attempt is
    // not repeated by a later start.
    if (!gm.isLogin) {
        Invoke("SignIn", kAutoSignInSeconds);
        gm.isLogin = true;
    }
    // A sign-in scheduled above has not run yet; `SignInCallback` sets the buttons again once its
    // answer comes.
    ShowButtons(services.IsAuthenticated());
}

void OnlineServices::SignIn() {
    pw::GameServices& services = world().Service<pw::GameServices>();
    if (services.IsAuthenticated()) {
        services.SignOut();
        SetText(signInButtonText, kSignIn);
        SetText(authStatus, "");
        return;
    }
    // The lambda holds a `Ref` instead of `this` and looks it up when the answer arrives: a panel
    // destroyed meanwhile gives null.
    const pw::Ref<OnlineServices> me = self<OnlineServices>();
    services.Authenticate(
        [me](bool success) {
            if (auto* panel = me.get()) panel->SignInCallback(success);
        },
        weak_from_this());
}

void OnlineServices::SignInCallback(bool success) {
    if (success) {
        pw::Log::Info("online services: sign-in succeeded");
        SetText(signInButtonText, kSignOut);
        SetText(authStatus,
                kSignedInAs + CleanUserName(world().Service<pw::GameServices>().UserName()));
        ShowButtons(true);
    } else {
        pw::Log::Info("online services: sign-in failed");
        SetText(signInButtonText, kSignIn);
        SetText(authStatus, kSignInFailed);
        ShowButtons(false);
    }
}

void OnlineServices::ShowLeaderBoard() {
    pw::GameServices& services = world().Service<pw::GameServices>();
    if (services.IsAuthenticated()) {
        services.ShowLeaderboard();
        return;
    }
    pw::Log::Info("Cannot show leaderboard, not logged in");
    SetText(authStatus, kPleaseLogin);
}

void OnlineServices::ShowAchievements() {
    pw::GameServices& services = world().Service<pw::GameServices>();
    if (services.IsAuthenticated()) {
        services.ShowAchievements();
        return;
    }
    pw::Log::Info("Cannot show Achievements, not logged in");
    SetText(authStatus, kPleaseLogin);
}

void OnlineServices::ShowButtons(bool shown) {
    if (pw::SceneObject* b = Button_Leaderboard.get()) b->SetActive(shown);
    if (pw::SceneObject* b = Button_Achievements.get()) b->SetActive(shown);
}
