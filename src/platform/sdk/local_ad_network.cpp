/*
 * Acts out an advert network locally: loads and shows are counted and logged, and the network's
 * scripts decide whether a load fills, how long it takes and how a video ends. Events are not
 * raised inside the call that causes them; they go to DelayedAnswers with a weak target and run
 * later, while that target lives. The network keeps weak references to its banners and to the last
 * card shown, from which onScreen reports what is showing and CloseInterstitial finds the card to
 * close.
 */
#include "platform/sdk/local_ad_network.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

namespace pw {
namespace {

// Schedules the load's answer: loaded, or failed with the scripted message.
void AnswerLoad(DelayedAnswers& answers, const AdScript& script, std::weak_ptr<const void> target,
                std::function<void()> loaded, std::function<void(const std::string&)> failed) {
    // The script is read when the load starts, so changing it afterwards does not alter an answer
    // already waiting; the failure message is copied for the same reason.
    if (script.fills) {
        answers.After(script.loadSeconds, std::move(target), std::move(loaded));
    } else {
        answers.After(script.loadSeconds, std::move(target),
                      [failed = std::move(failed), message = script.failMessage] {
                          if (failed) failed(message);
                      });
    }
}

// Wraps a copy of an event the game may have left unset, so that the queued answer can be called
// either way.
template <class F>
std::function<void()> Call(F f) {
    return [f] {
        if (f) f();
    };
}

}  // namespace

// A banner that shows nothing itself: it keeps the wish to be visible apart from the load's
// outcome, and the network reads both through visible(). It has to be owned by a shared_ptr, as
// CreateBanner makes it, because its answers are tied to its own weak pointer.
class LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
  public:
    LocalBanner(LocalAdNetwork& network, AdSize size, AdPosition position, AdEvents events)
        : size(size), position(position), network_(network), events_(std::move(events)) {}
    void Load(const AdRequest& request) override {
        ++network_.bannerLoads;
        Log::Info("ad stand-in: banner load requested (" + request.Describe() + ")");
        auto self = weak_from_this();
        // The answer captures a bare `this`; the weak target is what stops it from running after
        // the banner is gone. A failed load leaves loaded_ as it was, so a banner filled earlier
        // stays visible.
        AnswerLoad(
            network_.answers(), network_.banner, self,
            [this] {
                loaded_ = true;
                if (events_.loaded) events_.loaded();
            },
            events_.failedToLoad);
    }
    void Show() override {
        Log::Info("ad stand-in: banner show requested");
        visible_ = true;
    }
    void Hide() override {
        Log::Info("ad stand-in: banner hide requested");
        visible_ = false;
    }
    // Show may come before the load is answered: the wish is remembered, and the banner becomes
    // visible when loaded_ turns true.
    bool visible() const override { return visible_ && loaded_; }

    const AdSize size;
    const AdPosition position;

  private:
    // A plain reference: the network has to outlive the banners that use it.
    LocalAdNetwork& network_;
    AdEvents events_;
    bool visible_ = false;
    bool loaded_ = false;
};

// A card that can be shown once. shown_ is never cleared, so loading again after a show does not
// make IsLoaded true; another showing needs a new object from CreateInterstitial.
class LocalInterstitial : public InterstitialAd,
                          public std::enable_shared_from_this<LocalInterstitial> {
  public:
    LocalInterstitial(LocalAdNetwork& network, AdEvents events)
        : network_(network), events_(std::move(events)) {}
    void Load(const AdRequest& request) override {
        ++network_.interstitialLoads;
        Log::Info("ad stand-in: interstitial load requested (" + request.Describe() + ")");
        AnswerLoad(
            network_.answers(), network_.interstitial, weak_from_this(),
            [this] {
                loaded_ = true;
                if (events_.loaded) events_.loaded();
            },
            events_.failedToLoad);
    }
    bool IsLoaded() const override { return loaded_ && !shown_; }
    void Show() override {
        if (!IsLoaded()) return;
        ++network_.interstitialShows;
        Log::Info("ad stand-in: interstitial shown");
        shown_ = true;
        network_.answers().After(0.0, weak_from_this(), Call(events_.opening));
        // With the player closing cards, the closed event waits for Close and the network must
        // know which card is open. Otherwise it is queued right behind the opening event, and
        // open_ stays false, so onScreen does not report the card.
        if (network_.playerClosesCards) {
            open_ = true;
            network_.CardShown(shared_from_this());
        } else {
            network_.answers().After(0.0, weak_from_this(), Call(events_.closed));
        }
    }
    bool open() const { return open_; }
    // The card's one closing: a second close (a click and an Escape in one
    // frame) raises nothing more.
    void Close() {
        if (!open_) return;
        open_ = false;
        Log::Info("ad stand-in: interstitial closed by the player");
        network_.answers().After(0.0, weak_from_this(), Call(events_.closed));
    }

  private:
    LocalAdNetwork& network_;
    AdEvents events_;
    bool loaded_ = false;
    bool shown_ = false;
    bool open_ = false;
};

// One object reused for showing after showing: a load sets loaded_, Show trades it for showing_,
// and the end of the video or CloseEarly clears that and leads to Closed. Two tokens limit its
// answers: alive_ lasts as long as the object, showingToken_ as long as one showing.
class LocalRewardedVideo : public RewardedVideoAd {
  public:
    LocalRewardedVideo(LocalAdNetwork& network, World& world) : network_(network), world_(world) {}
    // Answers are tied to this object (`alive_`) and reach the events only
    // while the bound target lives.
    void Bind(RewardedEvents events, std::weak_ptr<const void> target) override {
        events_ = std::move(events);
        target_ = std::move(target);
    }
    void Load(const AdRequest& request, const std::string& unitId) override {
        ++network_.rewardedLoads;
        Log::Info("ad stand-in: rewarded video load requested for " + unitId + " (" +
                  request.Describe() + ")");
        if (showing_) {
            // A load during a showing waits for it: the showing is not cut short.
            Log::Info("ad stand-in: rewarded load deferred until the video closes");
            loadAfterClose_ = true;
            return;
        }
        StartLoad();
    }
    bool IsLoaded() const override { return loaded_ && !showing_; }
    void Show() override {
        if (!IsLoaded()) {
            Log::Info("ad stand-in: rewarded show refused, nothing loaded");
            return;
        }
        ++network_.rewardedShows;
        Log::Info("ad stand-in: rewarded video shown");
        loaded_ = false;
        showing_ = true;
        const AdScript& script = network_.rewarded;
        // Counts the full length even when the script closes the video early: with videoSeconds 30
        // and closeEarlySeconds 5, secondsLeft still reads about 25 at the close.
        endsAt_ = world_.time().unscaledTime + std::max(0.0, script.videoSeconds);
        // The showing's own answers; closing early drops the ones still waiting.
        showingToken_ = std::make_shared<int>(0);
        DelayedAnswers& answers = network_.answers();
        // Tied to alive_ and not to the showing, so that closing at once does not drop the opening
        // and started events.
        answers.After(0.0, alive_, Guard(events_.opening));
        answers.After(0.0, alive_, Guard(events_.started));
        const double end = script.watchToEnd ? script.videoSeconds : script.closeEarlySeconds;
        if (script.watchToEnd) {
            // A negative count gives no reward and a large one stops at the limit. Amount and type
            // are copied into each answer, so later changes to the script do not reach this
            // showing.
            const int events = std::clamp(script.rewardEvents, 0, AdScript::kMaxRewardEvents);
            for (int i = 0; i < events; ++i) {
                answers.After(end, showingToken_,
                              [this, amount = script.rewardAmount, type = script.rewardType] {
                                  if (events_.rewarded && !target_.expired())
                                      events_.rewarded(amount, type);
                              });
            }
        }
        // Posted after the rewards, which share its due time and its token: resetting the token
        // first would drop any reward still waiting. showing_ is cleared before Closed so that a
        // Load made from the closed event starts at once and is not deferred.
        answers.After(end, showingToken_, [this] {
            showing_ = false;
            showingToken_.reset();
            Closed();
        });
    }
    bool showing() const override { return showing_; }

    double secondsLeft() const {
        return showing_ ? std::max(0.0, endsAt_ - world_.time().unscaledTime) : 0.0;
    }
    void CloseEarly() {
        if (!showing_ || !showingToken_) return;
        Log::Info("ad stand-in: rewarded video closed by the player");
        // The showing ends here, not when the event is delivered, so a second call returns at the
        // check above. Dropping the token cancels the waiting rewards and the scripted end; the
        // closed event therefore goes out under alive_.
        showing_ = false;
        showingToken_.reset();
        network_.answers().After(0.0, alive_, [this] { Closed(); });
    }

  private:
    // The closed event, and the load that waited for it.
    void Closed() {
        // An expired target only silences the event; the deferred load still starts. As the wait
        // is a single flag, three loads asked for during a showing become one here.
        if (events_.closed && !target_.expired()) events_.closed();
        if (loadAfterClose_) {
            loadAfterClose_ = false;
            StartLoad();
        }
    }
    void StartLoad() {
        AnswerLoad(
            network_.answers(), network_.rewarded, alive_,
            [this] {
                loaded_ = true;
                if (events_.loaded && !target_.expired()) events_.loaded();
            },
            [this](const std::string& message) {
                loaded_ = false;
                if (events_.failedToLoad && !target_.expired()) events_.failedToLoad(message);
            });
    }
    std::function<void()> Guard(std::function<void()> event) {
        // The target is checked when the answer runs, since the game's object may go away while it
        // waits.
        return [this, event = std::move(event)] {
            if (event && !target_.expired()) event();
        };
    }

    LocalAdNetwork& network_;
    World& world_;
    RewardedEvents events_;
    std::weak_ptr<const void> target_;
    bool loaded_ = false;
    bool showing_ = false;
    bool loadAfterClose_ = false;
    double endsAt_ = 0.0;
    std::shared_ptr<int> showingToken_;
    // The value is never read; only the pointer's lifetime counts. This object is not held by a
    // shared_ptr, so it needs a token of its own to serve as a weak target.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The video is handed a network still under construction, which works because its constructor only
// stores the references.
LocalAdNetwork::LocalAdNetwork(World& world)
    : world_(world),
      answers_(world.Service<DelayedAnswers>()),
      video_(std::make_unique<LocalRewardedVideo>(*this, world)) {}

// Defined here, where LocalRewardedVideo is a complete type, as destroying the owned video
// requires.
LocalAdNetwork::~LocalAdNetwork() = default;

std::shared_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position, AdEvents events) {
    // The position is logged as its number in the enum: Bottom prints as 1.
    Log::Info("ad stand-in: banner created for " + unitId + " " + std::to_string(size.width) + "x" +
              std::to_string(size.height) + " at position " +
              std::to_string(static_cast<int>(position)));
    auto banner = std::make_shared<LocalBanner>(*this, size, position, std::move(events));
    lastBanner = banner;
    BannerMade(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unitId,
                                                                   AdEvents events) {
    Log::Info("ad stand-in: interstitial created for " + unitId);
    return std::make_shared<LocalInterstitial>(*this, std::move(events));
}

RewardedVideoAd& LocalAdNetwork::rewardedVideo() {
    return *video_;
}

void LocalAdNetwork::BannerMade(const std::shared_ptr<LocalBanner>& banner) {
    // Clears out banners the game has let go, so the list does not grow with every banner ever
    // made.
    std::erase_if(banners_, [](const auto& b) { return b.expired(); });
    banners_.push_back(banner);
}

void LocalAdNetwork::CardShown(const std::shared_ptr<LocalInterstitial>& card) {
    card_ = card;
}

LocalAdNetwork::OnScreen LocalAdNetwork::onScreen() const {
    OnScreen screen;
    // The first visible banner in order of creation is the one reported; others visible at the
    // same time are passed over.
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || !banner->visible()) continue;
        screen.banner = true;
        screen.bannerSize = banner->size;
        screen.bannerPosition = banner->position;
        break;
    }
    auto card = card_.lock();
    screen.interstitial = card && card->open();
    screen.rewarded = video_->showing();
    screen.rewardedSecondsLeft = video_->secondsLeft();
    return screen;
}

void LocalAdNetwork::CloseInterstitial() {
    // Does nothing when no card was shown or the game has released it; Close itself ignores a card
    // that is not open.
    if (auto card = card_.lock()) card->Close();
}

void LocalAdNetwork::CloseRewarded() {
    video_->CloseEarly();
}

AdServices::AdServices(World& world) : network_(std::make_shared<LocalAdNetwork>(world)) {}

}  // namespace pw
