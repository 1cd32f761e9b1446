/*
 * Puts an `OnlineServices` component on the given panel and builds its three buttons and status
 * line there. The component comes first because the buttons bind to its methods; the widgets are
 * then stored in its fields, so that it can change them.
 */
#include "scenes/kit/online_services_panel.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/kit/bind.hpp"
#include "services/online_services.hpp"

namespace scenes {

pw::Ref<OnlineServices> AddOnlineServices(UiKit& ui, pw::Ref<pw::SceneObject> panel) {
    auto services = panel->AddComponent<OnlineServices>();
    const pw::Ref<OnlineServices> ref = services;
    auto signIn =
        ui.Button(panel, "Button_SignIn", OnlineServices::kSignIn,
                  {{0.5f, 0.5f}, {260, 70}, {-290, -75}}, Bind(ref, &OnlineServices::SignIn));
    // Relies on the kit giving a button's caption object the name "Text". The service keeps the
    // caption itself, as the button serves for more than signing in.
    services->signInButtonText = signIn->gameObject().FindChild("Text")->GetComponent<pw::Text>();
    services->Button_Leaderboard =
        ui.Button(panel, "Button_Leaderboard", "LEADERBOARD", {{0.5f, 0.5f}, {260, 70}, {0, -75}},
                  Bind(ref, &OnlineServices::ShowLeaderBoard))
            ->gameObject()
            .self();
    services->Button_Achievements = ui.Button(panel, "Button_Achievements", "ACHIEVEMENTS",
                                              {{0.5f, 0.5f}, {260, 70}, {290, -75}},
                                              Bind(ref, &OnlineServices::ShowAchievements))
                                        ->gameObject()
                                        .self();
    services->authStatus =
        ui.Label(panel, "AuthStatus", "", {{0.5f, 0.5f}, {900, 60}, {0, -300}}, 34);
    return ref;
}

}  // namespace scenes
