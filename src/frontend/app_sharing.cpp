#include "frontend/app_sharing.hpp"

#include "frontend/addresses.hpp"
#include "frontend/outside_text.hpp"
#include "platform/core/world.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/device/log.hpp"
#include "platform/device/url_opener.hpp"

AppSharing::AppSharing() : body(frontend::StorePageAddress()) {
    Expose(kHideNotice, &AppSharing::HideNotice);
}

void AppSharing::OnStart() {
    // Failures from an earlier visit to the menu were logged then; they
    // are not news on this screen.
    world().Service<pw::UrlOpener>().TakeLateFailures();
}

void AppSharing::OnFrame() {
    // The desktop opener can fail after it started (no browser to hand
    // the address to); the player hears of it as of a failed start.
    if (!world().Service<pw::UrlOpener>().TakeLateFailures().empty()) ShowOpenFailed();
}

void AppSharing::OnAndroidTextSharingClick() {
    StartRoutine(Share());
}

pw::Routine AppSharing::Share() {
    co_await pw::WaitEndOfFrame();
    using frontend::CleanOutsideText;
    const std::string cleanSubject = CleanOutsideText(subject, frontend::kOutsideTextMaxLength);
    std::string cleanBody = CleanOutsideText(body, frontend::kOutsideTextMaxLength);
    // A link in the text goes out as an address a receiving app can open.
    if (auto link = frontend::OpenableAddress(cleanBody)) cleanBody = std::move(*link);
    pw::Log::Outcome("share: \"" + cleanSubject + "\" " + cleanBody);
    if (!world().Service<pw::Clipboard>().SetText(cleanSubject + " " + cleanBody)) co_return;
    Show(Notice, kNoticeSeconds);
}

void AppSharing::Show(const pw::Ref<pw::SceneObject>& notice, float seconds) {
    if (!notice) return;
    HideNotice();
    notice->SetActive(true);
    CancelInvoke(kHideNotice);
    Invoke(kHideNotice, seconds);
}

void AppSharing::HideNotice() {
    if (Notice) Notice->SetActive(false);
    if (OpenFailedNotice) OpenFailedNotice->SetActive(false);
}

void AppSharing::ShowOpenFailed() {
    Show(OpenFailedNotice, kOpenFailedSeconds);
}

void AppSharing::RateUs() {
    if (const auto address = frontend::OpenableAddress(frontend::RateAddress())) {
        if (!world().Service<pw::UrlOpener>().Open(*address)) ShowOpenFailed();
    }
}
