#pragma once
// `AppSharing`: recommends the game and opens its store page for rating.
// On a desktop, sharing copies the subject and the link to the clipboard
// and shows a short "link copied" notice; the phone form hands them to the
// system's share sheet instead. An address the system could not open
// (no desktop opener, no browser) shows a short notice of its own.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

class AppSharing : public pw::Component {
  public:
    // How long the "link copied" notice stays up, seconds.
    static constexpr float kNoticeSeconds = 2.0f;
    // How long the "could not open the browser" notice stays up, seconds:
    // a little longer, as it tells of something that did not happen.
    static constexpr float kOpenFailedSeconds = 3.0f;
    static constexpr pw::Op kHideNotice{"HideNotice"};

    std::string subject = "Pellwick";
    // The game's page in the app store.
    std::string body;
    // The "link copied" notice; placed hidden.
    pw::Ref<pw::SceneObject> Notice;
    // The "could not open the browser" notice; placed hidden.
    pw::Ref<pw::SceneObject> OpenFailedNotice;

    AppSharing();

    void OnAndroidTextSharingClick();
    void RateUs();
    // Hides whichever notice is up.
    void HideNotice();
    // Tells the player that an address could not be opened.
    void ShowOpenFailed();

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    pw::Routine Share();
    void Show(const pw::Ref<pw::SceneObject>& notice, float seconds);
};
