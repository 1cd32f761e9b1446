#include "scenes/kit/online_services_panel.hpp"

#include "platform/core/component.hpp"
#include "platform/sdk/game_services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/kit/bind.hpp"
#include "services/online_services.hpp"

namespace scenes {
namespace {

// Keeps the panel's message in step with the sign-in, checked each frame
// since a sign-in answers later (or from the provider's own dialog).
class ServicesMessage : public pw::Component {
  public:
    pw::Ref<pw::Text> message;

  protected:
    void OnFrame() override {
        pw::Text* text = message.get();
        const auto* services = world().FindService<pw::GameServices>();
        if (!text) return;
        text->text = services && services->IsAuthenticated() ? kServicesSignedInMessage
                                                             : kServicesSignedOutMessage;
    }
};

// The three buttons in a row across the box's middle, reference units.
constexpr float kButtonWidth = 300;
constexpr float kButtonHeight = 80;
constexpr float kButtonStep = 330;

}  // namespace

pw::Ref<OnlineServices> AddOnlineServices(UiKit& ui, pw::Ref<pw::SceneObject> panel,
                                          pw::Ref<pw::SceneObject> box, pw::Ref<pw::Text> message) {
    auto services = panel->AddComponent<OnlineServices>();
    const pw::Ref<OnlineServices> ref = services;
    const auto at = [](float x) {
        return Place{{0.5f, 0.5f}, {kButtonWidth, kButtonHeight}, {x, 0}};
    };
    auto signIn = ui.Button(box, "Button_SignIn", OnlineServices::kSignIn, at(-kButtonStep),
                            Bind(ref, &OnlineServices::SignIn));
    services->signInButtonText = signIn->gameObject().FindChild("Text")->GetComponent<pw::Text>();
    services->Button_Leaderboard = ui.Button(box, "Button_Leaderboard", "LEADERBOARD", at(0),
                                             Bind(ref, &OnlineServices::ShowLeaderBoard))
                                       ->gameObject()
                                       .self();
    services->Button_Achievements =
        ui.Button(box, "Button_Achievements", "ACHIEVEMENTS", at(kButtonStep),
                  Bind(ref, &OnlineServices::ShowAchievements))
            ->gameObject()
            .self();
    services->authStatus = ui.Label(box, "AuthStatus", "", {{0.5f, 0.5f}, {900, 50}, {0, -95}}, 34);
    panel->AddComponent<ServicesMessage>()->message = std::move(message);
    return ref;
}

}  // namespace scenes
