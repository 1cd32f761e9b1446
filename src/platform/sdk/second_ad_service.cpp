/*
 * Plays out one advert showing at a time against the world's unscaled clock, with its results
 * scheduled through DelayedAnswers. Show stores the listener and schedules Finish under a fresh
 * token. Either Finish or Close then ends the showing, and both clear the token and the stored
 * listener.
 */
#include "platform/sdk/second_ad_service.hpp"

#include <algorithm>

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

SecondAdService::SecondAdService(World& world)
    : world_(world), answers_(world.Service<DelayedAnswers>()) {}

void SecondAdService::Initialize(const std::string& gameId, bool testMode) {
    Log::Info("second ad service: initialised for " + gameId + (testMode ? ", test mode" : ""));
}

void SecondAdService::Show(std::function<void(Outcome)> done, std::weak_ptr<const void> target) {
    ++shows_;
    const bool ready = IsReady();
    const Outcome outcome = ready ? next_ : Outcome::Failed;
    Log::Info(std::string("second ad service: show requested, outcome ") + OutcomeName(outcome));
    if (!ready) {
        // The refused listener travels inside the lambda. A request made while another advert
        // shows also lands here, and must not replace that showing's done_ and target_.
        answers_.After(0.0, alive_, [done = std::move(done), target] {
            if (done && !target.expired()) done(Outcome::Failed);
        });
        return;
    }
    showing_ = true;
    done_ = std::move(done);
    target_ = std::move(target);
    showingToken_ = std::make_shared<int>(0);
    endsAt_ = world_.time().unscaledTime + std::max(0.0, showSeconds);
    // The countdown in endsAt_ uses the full length even for a skipped showing: with the defaults
    // it ends after 1 second, with about 4 still left.
    const double after = outcome == Outcome::Skipped ? skipSeconds : showSeconds;
    answers_.After(after, showingToken_, [this, outcome] { Finish(outcome); });
}

double SecondAdService::secondsLeft() const {
    return showing_ ? std::max(0.0, endsAt_ - world_.time().unscaledTime) : 0.0;
}

void SecondAdService::Close() {
    if (!showing_) return;
    Log::Info("second ad service: closed by the player");
    // Without its token the scheduled Finish is dropped, so the listener does not hear a second
    // result after Skipped.
    showingToken_.reset();
    showing_ = false;
    answers_.After(0.0, alive_, [this, done = std::move(done_), target = target_] {
        if (done && !target.expired()) done(Outcome::Skipped);
    });
    done_ = nullptr;
}

void SecondAdService::Finish(Outcome outcome) {
    showing_ = false;
    showingToken_.reset();
    // The listener is taken out and the state cleared before the call, so a listener that calls
    // Show again starts from a closed showing and its new done_ is not wiped.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done && !target_.expired()) done(outcome);
}

}  // namespace pw
