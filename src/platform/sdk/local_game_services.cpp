/*
 * Plays the game-services provider on the local machine: requests change state held in memory, and
 * their results reach callbacks through the delayed-answer queue. Activation has to come first,
 * since sign-in is refused without it and scores and progress count only while signed in. One
 * sign-in dialog can be open at a time, closed either by the player's answer or by a scripted one.
 * Accepted scores and progress update the maps first and then go to the store, which keeps them
 * for the next run.
 */
#include "platform/sdk/local_game_services.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/delayed_answers.hpp"
#include "platform/sdk/provider_store.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/preference_store.hpp"

namespace pw {

LocalGameServices::LocalGameServices(World& world)
    : world_(world), answers_(world.Service<DelayedAnswers>()) {
    // Without a data folder the path is empty: the record lives in memory.
    ProviderStore::Record record;
    // The store object exists even when no file could be opened; its saves then do nothing, so the
    // report methods call it without a null check.
    store_ = ProviderStore::Open(DataPath(world.dataFolder(), kProviderStoreFile), &record);
    scores_ = std::move(record.scores);
    achievements_ = std::move(record.progress);
}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::Configure(bool debugLog) {
    Log::Info(std::string("game services stand-in: configured, debug log ") +
              (debugLog ? "on" : "off"));
}

void LocalGameServices::Activate() {
    active_ = true;
    Log::Info("game services stand-in: activated");
}

void LocalGameServices::Authenticate(std::function<void(bool)> done,
                                     std::weak_ptr<const void> target) {
    ++signInRequests_;
    Log::Info("game services stand-in: sign-in requested");
    if (!active_ || dialog_) {
        // Not activated, or a dialog is open already (its own answer is
        // still to come): this request is refused without a dialog.
        if (dialog_) Log::Info("game services stand-in: a sign-in dialog is open, refused");
        // An inactive provider takes the full sign-in delay to refuse, while a clash with an open
        // dialog is refused with no delay. Neither touches signedIn_ or the open dialog.
        answers_.After(active_ ? 0.0 : signInSeconds, alive_, [done = std::move(done), target] {
            if (done && !target.expired()) done(false);
        });
        return;
    }
    dialog_ = std::make_shared<SignInDialog>(SignInDialog{std::move(done), std::move(target)});
    if (playerAnswers) return;
    // The script's answer, dropped if the dialog was answered before it.
    std::weak_ptr<SignInDialog> scripted = dialog_;
    // The scripted answer is fixed here: changing acceptSignIn later affects only later requests.
    answers_.After(signInSeconds, alive_, [this, scripted, accept = acceptSignIn] {
        // Both tests matter. A later dialog must not receive this answer, and once the old one is
        // destroyed lock() gives null, which would equal an empty dialog_.
        if (!scripted.expired() && scripted.lock() == dialog_) AnswerSignIn(accept, false);
    });
}

std::string LocalGameServices::signInName() const {
    std::string name = world_.prefs().GetString(nameKey);
    return name.empty() ? unnamedPlayer : name;
}

void LocalGameServices::AcceptSignIn() {
    if (dialog_) AnswerSignIn(true, true);
}

void LocalGameServices::RefuseSignIn() {
    if (dialog_) AnswerSignIn(false, true);
}

void LocalGameServices::AnswerSignIn(bool accept, bool throughQueue) {
    Log::Info(std::string("game services stand-in: sign-in ") + (accept ? "accepted" : "refused"));
    // The dialog leaves dialog_ before its listener runs, so the listener can call Authenticate
    // again and get a new dialog.
    std::shared_ptr<SignInDialog> dialog = std::move(dialog_);
    dialog_.reset();
    // State is set before the listener is called, so it already sees the new sign-in and name. A
    // refusal also ends an earlier sign-in, and an expired target loses only the call, not the
    // state change.
    auto deliver = [this, accept, dialog] {
        signedIn_ = accept;
        name_ = accept ? signInName() : std::string();
        if (dialog->done && !dialog->target.expired()) dialog->done(accept);
    };
    // A player's answer is queued; the scripted one already runs from the queue and is delivered
    // directly.
    if (throughQueue) {
        answers_.After(0.0, alive_, std::move(deliver));
    } else {
        deliver();
    }
}

void LocalGameServices::SignOut() {
    Log::Info("game services stand-in: signed out");
    // Scores and achievements stay, and so does activation, so a new sign-in can follow directly.
    signedIn_ = false;
    name_.clear();
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    // Taken at the time of the report, so signing out before the callback runs does not change its
    // answer. It tells whether the report was accepted, not whether the file was written.
    const bool ok = IsAuthenticated();
    Log::Info("game services stand-in: score " + std::to_string(score) + " for " + leaderboardId);
    // The leaderboard keeps the player's best.
    if (ok) {
        const auto [best, fresh] = scores_.try_emplace(leaderboardId, score);
        // A first score is saved whatever its value. Reports of 50, 80 and 60 save 50 and 80, and
        // leave 80.
        if (fresh || best->second < score) {
            best->second = score;
            store_->SaveScore(leaderboardId, score);
        }
    }
    answers_.After(0.0, alive_, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
    // A provider takes progress as a finite amount: NaN or an infinity is
    // refused, not clamped into an unlock.
    const bool ok = IsAuthenticated() && std::isfinite(progress);
    Log::Info("game services stand-in: progress " + std::to_string(progress) + " on " +
              achievementId);
    // Progress only grows; 100 unlocks.
    if (ok) {
        const double kept = std::clamp(progress, 0.0, ProviderStore::kUnlocked);
        const auto [now, fresh] = achievements_.try_emplace(achievementId, kept);
        // Reports of 40, 25 and 130 keep 40, skip 25 and then store 100. A first report of -5 is
        // stored as 0.
        if (fresh || now->second < kept) {
            now->second = kept;
            store_->SaveProgress(achievementId, kept);
        }
    }
    answers_.After(0.0, alive_, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGameServices::ShowLeaderboard() {
    ++screens_;
    // A single field holds the open screen, so opening one replaces the other without a close.
    screen_ = Screen::Leaderboard;
    Log::Info("game services stand-in: leaderboard screen, " + std::to_string(scores_.size()) +
              " score(s)");
}

void LocalGameServices::ShowAchievements() {
    ++screens_;
    screen_ = Screen::Achievements;
    Log::Info("game services stand-in: achievements screen, " +
              std::to_string(achievements_.size()) + " reported");
}

void LocalGameServices::CloseScreen() {
    if (screen_ == Screen::None) return;
    screen_ = Screen::None;
    Log::Info("game services stand-in: screen closed");
}

}  // namespace pw
