#include "platform/sdk/second_ad_service.hpp"

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/delayed_answers.hpp"

namespace pw {
namespace {

const char* OutcomeName(SecondAdService::Outcome outcome) {
    switch (outcome) {
        case SecondAdService::Outcome::Finished:
            return "finished";
        case SecondAdService::Outcome::Skipped:
            return "skipped";
        case SecondAdService::Outcome::Failed:
            return "failed";
    }
    return "?";
}

}  // namespace

SecondAdService::SecondAdService(World& world) : answers_(world.Service<DelayedAnswers>()) {}

void SecondAdService::Initialize(const std::string& gameId, bool testMode) {
    Log::Info("second ad service: initialised for " + gameId + (testMode ? ", test mode" : ""));
}

void SecondAdService::Show(std::function<void(Outcome)> done, std::weak_ptr<const void> target) {
    ++shows_;
    const bool ready = IsReady();
    const Outcome outcome = ready ? next_ : Outcome::Failed;
    Log::Info(std::string("second ad service: show requested, outcome ") + OutcomeName(outcome));
    if (ready) showing_ = true;
    const double after = !ready ? 0.0 : outcome == Outcome::Skipped ? skipSeconds : showSeconds;
    answers_.After(after, alive_, [this, ready, outcome, done = std::move(done), target] {
        if (ready) showing_ = false;
        if (done && !target.expired()) done(outcome);
    });
}

}  // namespace pw
