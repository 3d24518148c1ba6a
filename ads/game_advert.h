// The advert manager: a banner at the bottom of the screen, interstitials
// between levels under a cooldown and an accumulated pressure rule, and a pool
// of up to two preloaded rewarded adverts that the screens pay rewards with.
// Failed loads are retried after 2^min(6, failures) s of game time; sound and
// game time stop while an advert is open.
//
// A rewarded payout belongs to the advert it was asked for: each show keeps
// its own name, callback and earned/closed flags, so a second request while
// the first is still paying out (or duplicated SDK events) can neither pay a
// reward twice nor pay it to the wrong caller.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace engine {
class MobileAds;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdError;
}  // namespace engine

class GameAdvert : public engine::Component {
 public:
  static GameAdvert* instance;

  // Settings of the advert account: unit identifiers (development values by
  // default; AdsAccount replaces them from configuration).
  static constexpr const char* kDevBannerUnit = "dev-android-banner";
  static constexpr const char* kDevInterstitialUnit = "dev-android-interstitial";
  static constexpr const char* kDevRewardedUnit = "dev-android-rewarded";
  static std::string advert_And_1;  // banner
  static std::string advert_And_2;  // interstitial
  static std::string advert_And_3;  // rewarded
  static std::string appId_And, appId_IOS, advert_IOS_1, advert_IOS_2, advert_IOS_3;  // not read

  // Real-time seconds after close during which a rewarded advert that has not
  // reported its reward is kept, for an SDK that reports the reward late.
  static constexpr float kLateRewardSeconds = 10.0f;
  static constexpr float kPayoutDelay = 0.5f;

  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitial;
  int32_t bannerLoodNum = 0;  // consecutive banner load failures
  bool intersOpened = false;  // the interstitial on screen reported its opening
  int32_t intersLoodNum = 0;
  float intersCoolTime = 0;
  bool isIntersCool = false;
  std::vector<std::shared_ptr<engine::RewardedAd>> reward_List;
  int32_t rewardSum = 2;
  int32_t rewardNum = 0;
  int32_t rewardLoodNum = 0;
  float rewardLoadTime = 0;
  bool isRewardLoading = false;
  // The latest rewarded show as screens may read it; the payout itself uses
  // the copy each show keeps, never these.
  bool isRewardShow = false;
  bool isRewardClose = false;
  std::string awardName;
  std::function<void()> action;
  float advertVar = 0;
  float advertOdds = 0;
  bool isLookAD = false;

  // Shows the rewarded advert of slot 0; `action` runs 0.5 s of game time after
  // it has both reported the reward and closed. Exactly one of `action` and
  // `refused` runs for a show that began: `refused` when the advert fails to
  // show or closes without a reward (after the wait for a late one). With none
  // ready nothing shows, neither runs, a load waiting for its back-off starts
  // at the next physics tick, and the answer is false.
  bool ShowRequestRewardBasedVideo(const std::string& name, std::function<void()> action,
                                   std::function<void()> refused = {});
  // Adds `var` to the interstitial pressure and shows one when it is due.
  void IsShowInterstitial(float var);
  void ShowInterstitial();
  void RequestBanner();

  // True when slot 0 holds a loaded rewarded advert.
  bool IsRewardReady() const;
  engine::MobileAds* Sdk() const { return sdk; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onFixedUpdate() override;
  void onDestroy() override;

 private:
  struct RewardShow {
    std::shared_ptr<engine::RewardedAd> advert;
    std::string name;
    std::function<void()> action;
    std::function<void()> refused;
    bool opened = false;  // the SDK reported the opening: game time and sound are paused
    bool earned = false;
    bool closed = false;
    bool paid = false;  // the payout has been started; later events change nothing
    bool over = false;  // failed to show, or dropped after its close
  };

  void OnSdkInitialised();
  void PauseSound();
  void ResumeSound();

  void OnBannerFailedToLoad(const engine::BannerView* banner);
  engine::Sequence IRequestBanner(float delay);

  void RequestInterstitial();
  void RequestInterstitialLater();
  engine::Sequence IRequestInterstitial(float delay);
  void OnIntersLoaded(const engine::InterstitialAd* ad);
  void OnIntersFailedToLoad(const engine::InterstitialAd* ad, const engine::AdError& error);
  void OnIntersFailedToShow(const engine::InterstitialAd* ad);
  void OnIntersClosed(const engine::InterstitialAd* ad);

  void PoolLoad();
  void ScheduleRewardLoad();
  int SlotOf(const engine::RewardedAd* ad) const;
  // Empties the advert's slot (it counted as loaded) and returns whether it was there.
  bool ReleaseSlot(const engine::RewardedAd* ad);
  void OnRewardLoaded(const engine::RewardedAd* ad);
  void OnRewardFailedToLoad(const engine::RewardedAd* ad);
  void BindShow(const std::shared_ptr<RewardShow>& show);
  void OnRewardEarned(const std::shared_ptr<RewardShow>& show);
  void OnRewardClosed(const std::shared_ptr<RewardShow>& show);
  void OnRewardFailedToShow(const std::shared_ptr<RewardShow>& show);
  void TryPayout(const std::shared_ptr<RewardShow>& show);
  void Retire(const std::shared_ptr<RewardShow>& show);
  // Retires a show that will never pay and tells its caller so.
  void Refuse(const std::shared_ptr<RewardShow>& show);
  engine::Sequence IPayout(std::string name, std::function<void()> payout);
  engine::Sequence IRetireLater(std::shared_ptr<RewardShow> show);

  engine::MobileAds* sdk = nullptr;
  engine::SequenceId bannerRetry = 0;
  engine::SequenceId intersRetry = 0;
  std::shared_ptr<RewardShow> currentShow;
  // Shows closed without their reward yet, kept for a late reward.
  std::vector<std::shared_ptr<RewardShow>> closedShows;
};
