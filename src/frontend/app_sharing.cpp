/*
 * Copies a recommendation of the game to the clipboard and opens its rating page. A click starts
 * the Share routine, which waits for the end of the frame, cleans both texts, copies them and
 * raises the notice; a timed call to HideNotice takes it down.
 */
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
    // A failed copy ends the routine here, so the notice appears only after the copy has
    // succeeded.
    if (!world().Service<pw::Clipboard>().SetText(cleanSubject + " " + cleanBody)) co_return;
    if (Notice) {
        Notice->SetActive(true);
        // Dropping the pending hide first gives a repeated share its full two seconds; otherwise
        // the earlier timer would close the notice early.
        CancelInvoke(kHideNotice);
        Invoke(kHideNotice, kNoticeSeconds);
    }
}

void AppSharing::HideNotice() {
    if (Notice) Notice->SetActive(false);
}

void AppSharing::RateUs() {
    if (const auto address = frontend::OpenableAddress(frontend::RateAddress())) {
        world().Service<pw::UrlOpener>().Open(*address);
    }
}
