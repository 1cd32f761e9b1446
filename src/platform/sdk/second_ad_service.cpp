#include "platform/sdk/second_ad_service.hpp"

#include "platform/device/log.hpp"

namespace pw {

void SecondAdService::Show(std::function<void(Outcome)> done) {
    ++shows_;
    const Outcome outcome = ready_ ? next_ : Outcome::Failed;
    Log::Info(outcome == Outcome::Failed ? "second ad service: nothing to show"
                                         : "second ad service: advert shown");
    if (done) done(outcome);
}

}  // namespace pw
