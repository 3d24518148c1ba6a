// The adverts of the simulated mobile ads SDK, in the shape of a phone SDK:
// a banner, an interstitial and a rewarded advert, each made by MobileAds for
// an advert unit, loaded, shown and destroyed by the game. Their events are
// plain callbacks that the game sets; they run only from MobileAds::advance,
// which AdsSystem calls at the frame's event-delivery point, on the main
// thread. A destroyed (or dropped) advert gets no further events.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ads_settings.h"

namespace engine {

class MobileAds;

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  int amount = 0;
  std::string type;
};

// A plain request: no targeting, no extras.
struct AdRequest {};

enum class AdState { Idle, Loading, Loaded, Showing, Used, Destroyed };

class Advert {
 public:
  virtual ~Advert() = default;
  Advert(const Advert&) = delete;
  Advert& operator=(const Advert&) = delete;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  AdState state() const { return state_; }
  bool isLoaded() const { return state_ == AdState::Loaded; }
  bool isDestroyed() const { return state_ == AdState::Destroyed; }

  void load(const AdRequest& request = {});
  // No events after this; a full-screen advert on screen goes away silently.
  void destroy();

  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onClosed;

 protected:
  Advert(MobileAds& sdk, AdFormat format, std::string unitId);

  MobileAds* sdk_;
  std::weak_ptr<bool> sdkAlive_;  // the SDK may go before the game drops its adverts

 private:
  friend class MobileAds;
  std::weak_ptr<Advert> self_;    // what queued events hold, so a dropped advert gets none
  AdFormat format_;
  std::string unitId_;
  AdState state_ = AdState::Idle;
  uint64_t serial_ = 0;  // the SDK's number for this advert, for logs
};

class FullScreenAdvert : public Advert {
 public:
  // Opens the advert panel; failed to show when it is not loaded, when another
  // advert is on screen, or when the show script says so.
  void show();
  std::function<void(const AdError&)> onFailedToShow;

 protected:
  using Advert::Advert;
};

class InterstitialAd final : public FullScreenAdvert {
 public:
  InterstitialAd(MobileAds& sdk, std::string unitId) : FullScreenAdvert(sdk, AdFormat::Interstitial, std::move(unitId)) {}
};

class RewardedAd final : public FullScreenAdvert {
 public:
  RewardedAd(MobileAds& sdk, std::string unitId) : FullScreenAdvert(sdk, AdFormat::Rewarded, std::move(unitId)) {}
  // The user watched to the end of the countdown.
  std::function<void(const AdReward&)> onEarnedReward;
};

enum class BannerSize { AdaptiveFullWidth, Standard };
enum class BannerPosition { Bottom, Top };

class BannerView final : public Advert {
 public:
  BannerView(MobileAds& sdk, std::string unitId, BannerSize size, BannerPosition position)
      : Advert(sdk, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}
  // A shown banner is on screen whenever it is loaded.
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  bool visible() const { return visible_; }
  BannerSize size() const { return size_; }
  BannerPosition position() const { return position_; }

 private:
  BannerSize size_;
  BannerPosition position_;
  bool visible_ = true;
};

}  // namespace engine
