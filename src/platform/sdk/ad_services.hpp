#pragma once
// The advertising services as the game reaches them: a banner, an
// interstitial and a rewarded video of the primary network. Each event a
// service raises reaches the game through the world's callback queue
// (sdk_callbacks.hpp), on the main thread, and only while the handle it
// belongs to is alive: a handle the game has let go hears nothing more.
//
// `AdServices` is the world service that holds the three; by default they
// are the local stand-ins (local_ad_services.hpp). A real network replaces
// them with `Set...` without any change to the game.

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ad_request.hpp"

namespace pw {

class World;

struct AdSize {
    int width = 320;
    int height = 50;
    // The standard banner, in density-independent pixels.
    static constexpr AdSize Banner() { return {320, 50}; }
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The five events of a banner or an interstitial.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool visible() const = 0;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded advert; does nothing otherwise.
    virtual void Show() = 0;
};

// The seven events of the rewarded video.
struct RewardedEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(double amount, const std::string& type)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// The network's single rewarded-video object.
class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    // Events go to `events` while `target` lives; binding again replaces them.
    virtual void Bind(RewardedEvents events, std::weak_ptr<const void> target) = 0;
    virtual void Load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // A video is on screen (from its showing until its closed event is queued).
    virtual bool showing() const = 0;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position, AdEvents events) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                               AdEvents events) = 0;
    virtual RewardedVideoAd& rewardedVideo() = 0;
};

class AdServices {
  public:
    explicit AdServices(World& world);
    AdNetwork& network() { return *network_; }
    void SetNetwork(std::shared_ptr<AdNetwork> network) { network_ = std::move(network); }

  private:
    std::shared_ptr<AdNetwork> network_;
};

}  // namespace pw
