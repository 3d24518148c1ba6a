// The simulated mobile ads SDK. It decides load outcomes (scripts first, then
// the fill rate with its own random stream), keeps events in a queue with the
// real time they are due, and runs the full-screen advert on screen: a
// countdown in real time, the close button once it may close, the reward once
// the countdown has run out. Nothing here draws; AdsSystem shows the panel
// and the banner strip from this state.
//
// Handlers run only inside advance(). Events that handlers cause are queued
// for a later advance, even when due at once, so a handler that loads again
// cannot loop within one frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/advert.h"
#include "engine/ads/ads_settings.h"
#include "engine/core/random.h"

namespace engine {

// The full-screen advert on screen.
struct AdSession {
  std::weak_ptr<Advert> advert;
  uint64_t number = 0;       // counts the SDK's shows: each session has its own, unlike an address
  AdFormat format = AdFormat::Interstitial;
  float elapsed = 0;         // seconds of real time since the show
  float countdown = 0;       // seconds the countdown runs
  float closableAfter = 0;   // seconds until the close button appears
  bool rewardEarned = false;
  bool holdReward = false;    // "late": the reward comes after the close
  bool duplicateReward = false;
  bool duplicateClosed = false;

  float remaining() const { return countdown > elapsed ? countdown - elapsed : 0; }
  bool closable() const { return elapsed >= closableAfter; }
};

struct AdsCounters {
  uint64_t loads = 0, fills = 0, noFills = 0;
  uint64_t shows = 0, failedShows = 0, rewards = 0, closes = 0;
  uint64_t eventsDelivered = 0;
};

class MobileAds {
 public:
  explicit MobileAds(AdsSettings settings = {});
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // Completes after initLatency, from a later advance.
  void initialize(std::function<void()> onComplete);
  bool initialized() const { return initialized_; }

  std::shared_ptr<BannerView> createBanner(std::string unitId, BannerSize size = BannerSize::AdaptiveFullWidth,
                                           BannerPosition position = BannerPosition::Bottom);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> createRewarded(std::string unitId);

  // Moves the SDK's clock on by `realSeconds`, runs the advert on screen and
  // delivers the events that are due.
  void advance(float realSeconds);
  double now() const { return now_; }

  // The full-screen advert on screen, or nullptr.
  const AdSession* session() const { return session_ ? &*session_ : nullptr; }
  // What the close button does: closes the advert once it may close.
  bool pressClose();
  // The user leaves the advert at once (a back gesture): closed, and no
  // reward unless it was already earned.
  void backOut();
  // The banner on screen (shown and loaded), or nullptr.
  std::shared_ptr<BannerView> visibleBanner() const;

  const AdsSettings& settings() const { return settings_; }
  // Applies to what happens next (scripts restart from their first entry).
  void setSettings(AdsSettings settings);
  const AdsCounters& counters() const { return counters_; }
  size_t queuedEvents() const { return queue_.size(); }

 private:
  friend class Advert;
  friend class FullScreenAdvert;

  enum class EventKind { Init, Loaded, FailedToLoad, Opening, Closed, FailedToShow, EarnedReward };
  struct Event {
    double due = 0;
    uint64_t order = 0;
    EventKind kind = EventKind::Init;
    std::weak_ptr<Advert> advert;
    AdError error;
    AdReward reward;
    std::function<void()> onInit;
  };

  template <class T>
  std::shared_ptr<T> track(std::shared_ptr<T> advert);
  void requestLoad(Advert& advert);
  void requestShow(FullScreenAdvert& advert);
  void advertDestroyed(Advert& advert);
  void schedule(Event event, float delay);
  void scheduleFor(Advert& advert, EventKind kind, float delay, AdError error = {});
  void earnReward();
  void closeSession();
  void deliver(Event& event);
  std::string nextScript(std::vector<std::string>& script, size_t& cursor);

  AdsSettings settings_;
  Random random_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double now_ = 0;
  bool initialized_ = false;
  uint64_t nextOrder_ = 1;
  uint64_t nextSerial_ = 1;
  std::vector<Event> queue_;
  std::vector<std::weak_ptr<Advert>> adverts_;  // every advert made, for the banner look-up
  std::optional<AdSession> session_;
  // Where each format's scripts have got to: load, show, duplicates, late.
  size_t cursors_[3][4] = {};
  AdsCounters counters_;
};

}  // namespace engine
