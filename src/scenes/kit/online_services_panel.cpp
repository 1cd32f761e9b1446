#include "scenes/kit/online_services_panel.hpp"

#include "platform/core/component.hpp"
#include "platform/sdk/game_services.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/services_choice.hpp"
#include "services/online_services.hpp"

namespace scenes {
namespace {

// The three buttons in a row across the box's middle, reference units.
constexpr float kButtonWidth = 300;
constexpr float kButtonHeight = 80;
constexpr float kButtonStep = 330;

// Keeps the panel in step with the sign-in, checked each frame since a
// sign-in answers later (or from the provider's own dialog): the message
// says what signing in gives or has given, and the sign-in button stands
// alone in the middle while the other two are hidden (a sign-out leaves
// them shown).
class ServicesLayout : public pw::Component {
  public:
    pw::Ref<pw::Text> message;
    pw::Ref<pw::RectTransform> signIn;
    pw::Ref<pw::SceneObject> leaderboard;
    pw::Ref<pw::Text> choice;
    pw::Ref<pw::SceneObject> boards;
    pw::Ref<pw::Text> caption;
    pw::Ref<pw::Text> status;
    pw::Ref<pw::SceneObject> achievements;

    void SwitchServices() { ToggleServicesServer(world()); }
    void OpenBoards() {
        if (pw::SceneObject* panel = boards.get()) panel->SetActive(true);
    }

  protected:
    void OnFrame() override {
        auto* services = world().FindService<pw::GameServices>();
        auto* server = dynamic_cast<pw::ServerGameServices*>(services);
        const bool signedIn = services && services->IsAuthenticated();
        if (pw::Text* text = choice.get()) {
            text->text = server ? (server->Online() ? kServicesOnlineText : kServicesOfflineText) +
                                      server->serverOrigin()
                                : kServicesLocalText;
        }
        // The toggle's caption says what it does now: a provider that signs
        // in by itself (the server) may have done so before the panel opened.
        if (pw::Text* text = caption.get())
            text->text = signedIn ? OnlineServices::kSignOut : OnlineServices::kSignIn;
        if (pw::Text* text = status.get(); text && server && signedIn && text->text.empty())
            text->text =
                OnlineServices::kSignedInAs + OnlineServices::CleanUserName(server->UserName());
        // Its sign-in shows the two buttons, as an answered sign-in does.
        if (pw::SceneObject* button = leaderboard.get(); button && server && signedIn) {
            button->SetActive(true);
            if (pw::SceneObject* other = achievements.get()) other->SetActive(true);
        }
        // The server's leaderboard screen is this game's own panel.
        if (server) {
            server->showBoards = [me = self<ServicesLayout>()] {
                if (auto* layout = me.get()) layout->OpenBoards();
            };
        }
        if (pw::Text* text = message.get())
            text->text = signedIn ? kServicesSignedInMessage : kServicesSignedOutMessage;
        const pw::SceneObject* row = leaderboard.get();
        if (pw::RectTransform* button = signIn.get())
            button->anchoredPosition.x = row && row->activeSelf() ? -kButtonStep : 0.0f;
    }
};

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
    // The three captions at one size.
    UiKit::SameCaptionSize({signIn, services->Button_Leaderboard->GetComponent<pw::Button>(),
                            services->Button_Achievements->GetComponent<pw::Button>()});
    services->authStatus = ui.Label(box, "AuthStatus", "", {{0.5f, 0.5f}, {900, 50}, {0, -95}}, 34);
    auto layout = panel->AddComponent<ServicesLayout>();
    layout->message = std::move(message);
    layout->signIn = signIn->gameObject().GetComponent<pw::RectTransform>();
    layout->leaderboard = services->Button_Leaderboard;
    layout->caption = services->signInButtonText;
    layout->status = services->authStatus;
    layout->achievements = services->Button_Achievements;
    // Which services, the switch, and the boards.
    const pw::Ref<ServicesLayout> row = layout;
    layout->choice =
        ui.Label(box, "ServicesChoice", kServicesLocalText, {{0.5f, 0.5f}, {500, 60}, {-255, -190}},
                 28, pw::TextAnchor::MiddleLeft);
    // A long address shows its first line only.
    layout->choice->truncate = true;
    auto change =
        ui.Button(box, "Button_Services_Switch", "SWITCH", {{0.5f, 0.5f}, {220, 70}, {125, -190}},
                  Bind(row, &ServicesLayout::SwitchServices));
    auto open = ui.Button(box, "Button_Boards", "BOARDS", {{0.5f, 0.5f}, {220, 70}, {370, -190}},
                          Bind(row, &ServicesLayout::OpenBoards));
    UiKit::SameCaptionSize({change, open});
    return ref;
}

void SetBoardsPanel(const pw::Ref<pw::SceneObject>& servicesPanel,
                    pw::Ref<pw::SceneObject> boardsPanel) {
    if (pw::SceneObject* panel = servicesPanel.get())
        if (auto layout = panel->GetComponent<ServicesLayout>())
            layout->boards = std::move(boardsPanel);
}

}  // namespace scenes
