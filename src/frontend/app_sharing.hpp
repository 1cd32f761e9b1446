#pragma once
// `AppSharing`: recommends the game and opens its store page for rating.
// On a desktop, sharing copies the subject and the link to the clipboard
// and shows a short "link copied" notice; the phone form hands them to the
// system's share sheet instead.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

class AppSharing : public pw::Component {
  public:
    // How long the "link copied" notice stays up, seconds.
    static constexpr float kNoticeSeconds = 2.0f;
    static constexpr pw::Op kHideNotice{"HideNotice"};

    std::string subject = "Pellwick";
    // The game's page in the app store.
    std::string body;
    // The "link copied" notice; placed hidden.
    pw::Ref<pw::SceneObject> Notice;

    AppSharing();

    void OnAndroidTextSharingClick();
    void RateUs();
    void HideNotice();

  private:
    pw::Routine Share();
};
