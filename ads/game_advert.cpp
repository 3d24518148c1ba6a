/*
 * Runs banner, interstitial and rewarded adverts on one SDK object by a common loop: create an
 * advert, bind its handlers, load it, and after a failure wait before trying a new one. onStart
 * asks the SDK to initialise, and the SDK's answer starts all three loops. Load handlers carry a
 * handle to the component and the address of their advert, so events from a replaced advert are
 * recognised and dropped. Each rewarded show has its own RewardShow record, whose earned and
 * closed flags may be set in either order and together start the payout.
 */
#include "ads/game_advert.h"

#include <algorithm>

#include "ads/advert_rules.h"
#include "ads/statistic_data.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/ads/ads_system.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

GameAdvert* GameAdvert::instance = nullptr;

// Development units of the simulated SDK; a release build sets the account's own.
std::string GameAdvert::advert_And_1 = kDevBannerUnit;
std::string GameAdvert::advert_And_2 = kDevInterstitialUnit;
std::string GameAdvert::advert_And_3 = kDevRewardedUnit;
std::string GameAdvert::appId_And = "dev-android-app";
std::string GameAdvert::appId_IOS = "dev-ios-app";
std::string GameAdvert::advert_IOS_1 = "dev-ios-banner";
std::string GameAdvert::advert_IOS_2 = "dev-ios-interstitial";
std::string GameAdvert::advert_IOS_3 = "dev-ios-rewarded";

namespace {

StatisticData* Stats() { return StatisticData::instance; }

}  // namespace

void GameAdvert::onCreate() { instance = this; }

void GameAdvert::onStart() {
  instance = this;
  isRewardClose = false;
  isRewardShow = false;
  advertVar = 0;
  sdk = engine::AdsSystem::sdkOf(scene());
  // Without an SDK the pointer stays null, and the request methods and PoolLoad return early on
  // it.
  if (!sdk) {
    engine::log::warn("GameAdvert: the scene has no AdsSystem; no adverts this run");
    return;
  }
  // The SDK may answer after this component is gone. The handle then yields null, where a captured
  // `this` would dangle.
  engine::Handle<GameAdvert> self(this);
  sdk->initialize([self] {
    if (GameAdvert* advert = self.get()) advert->OnSdkInitialised();
  });
}

void GameAdvert::onDestroy() {
  // A newer component may have taken over `instance`, so it is cleared only when it still points
  // here.
  if (instance == this) instance = nullptr;
  // No handler may reach this component once it is gone.
  if (bannerView) bannerView->destroy();
  if (interstitial) interstitial->destroy();
  for (auto& ad : reward_List)
    if (ad) ad->destroy();
  // An advert being shown is held by its pool slot and by currentShow, so destroy() can reach the
  // same advert twice here.
  if (currentShow && currentShow->advert) currentShow->advert->destroy();
  for (auto& show : closedShows)
    if (show->advert) show->advert->destroy();
  bannerView.reset();
  interstitial.reset();
  reward_List.clear();
  currentShow.reset();
  closedShows.clear();
}

void GameAdvert::OnSdkInitialised() {
  RequestBanner();
  intersLoodNum = 0;
  RequestInterstitial();
  // The pool restarts empty with rewardNum 0, so PoolLoad puts its first advert in slot 0, the
  // slot that shows are taken from.
  for (auto& ad : reward_List)
    if (ad) ad->destroy();
  reward_List.clear();
  rewardNum = 0;
  rewardLoodNum = 0;
  isRewardLoading = false;
  rewardLoadTime = 10;
  PoolLoad();
}

void GameAdvert::PauseSound() {
  if (UI_Config::instance) {
    UI_Config::instance->IsPauseSound_True();
  } else {
    // Pauses are not counted: this sets the scale to 0 and ResumeSound sets it to 1, however many
    // calls came before.
    scene().setTimeScale(0);
  }
}

void GameAdvert::ResumeSound() {
  if (UI_Config::instance) {
    UI_Config::instance->IsPauseSound_False();
  } else {
    scene().setTimeScale(1);
  }
}

// --- banner ---

void GameAdvert::RequestBanner() {
  // An existing banner is shown again instead of being loaded anew. OnBannerFailedToLoad clears
  // the pointer, which is what lets a retry get past this test.
  if (bannerView) {
    bannerView->show();
    return;
  }
  if (UserData::IsHasAdvert() || !sdk) return;
  bannerView = sdk->createBanner(advert_And_1, engine::BannerSize::AdaptiveFullWidth, engine::BannerPosition::Bottom);
  engine::Handle<GameAdvert> self(this);
  // Captured for comparison and never dereferenced. Capturing the shared pointer would make the
  // banner own itself through its own handler.
  const engine::BannerView* banner = bannerView.get();
  bannerView->onLoaded = [self, banner] {
    GameAdvert* advert = self.get();
    if (advert && advert->bannerView.get() == banner) advert->bannerLoodNum = 0;
  };
  bannerView->onFailedToLoad = [self, banner](const engine::AdError&) {
    if (GameAdvert* advert = self.get()) advert->OnBannerFailedToLoad(banner);
  };
  bannerView->onOpening = [self] {
    if (GameAdvert* advert = self.get()) advert->PauseSound();
  };
  bannerView->onClosed = [self] {
    if (GameAdvert* advert = self.get()) advert->ResumeSound();
  };
  bannerView->load();
}

void GameAdvert::OnBannerFailedToLoad(const engine::BannerView* banner) {
  if (bannerView.get() != banner) return;
  // Kept alive by the SDK through this handler; the next banner is a new one.
  bannerView->destroy();
  bannerView.reset();
  // Counted before the delay is computed, so the first failure waits 2 s, the second 4 s, and the
  // sixth and later ones 64 s.
  ++bannerLoodNum;
  // Retried after the same back-off as the other formats, never from inside
  // the failure report: an SDK that fails at once would otherwise recurse.
  if (bannerRetry) stopSequence(bannerRetry);
  bannerRetry = startSequence(IRequestBanner(AdvertRules::RetryDelay(bannerLoodNum)));
}

engine::Sequence GameAdvert::IRequestBanner(float delay) {
  co_await engine::waitSeconds(delay);
  // Cleared before the request: if the load fails at once, OnBannerFailedToLoad would otherwise
  // stop the very sequence that is running.
  bannerRetry = 0;
  RequestBanner();
}

// --- interstitial ---

void GameAdvert::RequestInterstitial() {
  if (!sdk) return;
  // Handlers of the old advert also compare its address with `interstitial`, so they do nothing
  // once the new one is in place.
  if (interstitial) interstitial->destroy();
  interstitial = sdk->createInterstitial(advert_And_2);
  engine::Handle<GameAdvert> self(this);
  const engine::InterstitialAd* ad = interstitial.get();
  interstitial->onLoaded = [self, ad] {
    if (GameAdvert* advert = self.get()) advert->OnIntersLoaded(ad);
  };
  interstitial->onFailedToLoad = [self, ad](const engine::AdError& error) {
    if (GameAdvert* advert = self.get()) advert->OnIntersFailedToLoad(ad, error);
  };
  interstitial->onFailedToShow = [self, ad](const engine::AdError&) {
    if (GameAdvert* advert = self.get()) advert->OnIntersFailedToShow(ad);
  };
  interstitial->onOpening = [self, ad] {
    GameAdvert* advert = self.get();
    if (advert && advert->interstitial.get() == ad) {
      advert->intersOpened = true;
      advert->PauseSound();
    }
  };
  interstitial->onClosed = [self, ad] {
    if (GameAdvert* advert = self.get()) advert->OnIntersClosed(ad);
  };
  // Set before the load, so a failure reported inside load() finds it.
  std::shared_ptr<engine::InterstitialAd> keep = interstitial;
  // The local owner keeps the advert alive until load() returns, even if a handler resets or
  // replaces `interstitial` meanwhile.
  keep->load();
  if (StatisticData* stats = Stats()) stats->OnStatistic_Interstitial_Loading("");
}

void GameAdvert::RequestInterstitialLater() {
  // Stopping the waiting retry first leaves at most one pending. The new wait uses the latest
  // failure count.
  if (intersRetry) stopSequence(intersRetry);
  intersRetry = startSequence(IRequestInterstitial(AdvertRules::RetryDelay(intersLoodNum)));
}

engine::Sequence GameAdvert::IRequestInterstitial(float delay) {
  co_await engine::waitSeconds(delay);
  // Marks the retry as no longer pending before the request, so that a failure inside it does not
  // stop this running sequence.
  intersRetry = 0;
  RequestInterstitial();
}

void GameAdvert::OnIntersLoaded(const engine::InterstitialAd* ad) {
  if (interstitial.get() == ad) intersLoodNum = 0;
}

void GameAdvert::OnIntersFailedToLoad(const engine::InterstitialAd* ad, const engine::AdError& error) {
  if (interstitial.get() != ad) return;
  if (StatisticData* stats = Stats()) stats->OnStatistic_Interstitial_FailLoad(error.message.substr(0, 12));
  ++intersLoodNum;
  RequestInterstitialLater();
}

// ShowInterstitial has already spent the pressure and started the cooldown by now, and neither is
// given back. The replacement advert is requested after the back-off.
void GameAdvert::OnIntersFailedToShow(const engine::InterstitialAd* ad) {
  if (interstitial.get() != ad) return;
  // An advert that opened and then failed must not leave the game frozen.
  if (intersOpened) ResumeSound();
  intersOpened = false;
  if (StatisticData* stats = Stats()) stats->OnStatistic_Interstitial_FailShow("");
  ++intersLoodNum;
  RequestInterstitialLater();
}

void GameAdvert::OnIntersClosed(const engine::InterstitialAd* ad) {
  // A duplicated close of an advert already replaced changes nothing.
  if (interstitial.get() != ad) return;
  intersOpened = false;
  ResumeSound();
  // The next advert is loaded straight after a close, without a back-off, to be ready when the
  // pressure is next reached.
  RequestInterstitial();
}

void GameAdvert::ShowInterstitial() {
  bool loaded = interstitial && interstitial->isLoaded();
  if (loaded && !isIntersCool && !UserData::IsHasAdvert()) {
    // The pressure is reduced, not cleared, so any excess counts towards the next interstitial.
    // State is updated before show(), which may call handlers at once.
    advertVar = std::max(advertVar - StaticData::AD_ShowInterstitial, 0.0f);
    if (StatisticData* stats = Stats()) stats->OnStatistic_Interstitial();
    intersCoolTime = 0;
    isIntersCool = true;
    std::shared_ptr<engine::InterstitialAd> keep = interstitial;
    keep->show();
    return;
  }
  // Both reports can go out in one call, when nothing is loaded and the cooldown is running.
  // Neither goes out when IsHasAdvert() alone held the advert back.
  if (StatisticData* stats = Stats()) {
    if (!loaded) stats->OnStatistic_Interstitial_NoLood("");
    if (isIntersCool) stats->OnStatistic_Interstitial_IsCool("");
  }
}

void GameAdvert::IsShowInterstitial(float var) {
  int32_t stage = UserData::GetGameStage();
  if (stage <= StaticData::startRecord_AD_Level || UserData::IsHasAdvert()) return;
  advertVar += var;
  // The pressure added above is kept, and a negative sum is not raised to 0 until a later call
  // gets past this point. IPayout calls this method too, so unless another call came first, it is
  // the payout's own call that uses up the flag, and no interstitial follows directly on a
  // rewarded advert.
  if (isLookAD) {
    // A rewarded advert was watched since the last check: this one is spent.
    isLookAD = false;
    return;
  }
  if (advertVar < 0) advertVar = 0;
  float threshold = AdvertRules::ShowThreshold(stage);
  advertOdds = threshold;
  // A call with 0 refreshes advertOdds but shows nothing, even when the pressure is already high
  // enough.
  if (var == 0) return;
  if (advertVar >= threshold) ShowInterstitial();
}

// --- physics tick: the interstitial cooldown and the rewarded reload timer ---

void GameAdvert::onFixedUpdate() {
  float step = time().delta;
  if (StaticData::AD_IntersCoolTime > 0 && isIntersCool) {
    intersCoolTime += step;
    // The step that reaches the limit ends the cooldown, and the excess is dropped, so the next
    // cooldown counts from 0.
    if (intersCoolTime >= StaticData::AD_IntersCoolTime) {
      intersCoolTime = 0;
      isIntersCool = false;
    }
  }
  if (isRewardLoading) {
    rewardLoadTime -= step;
    if (rewardLoadTime <= 0) {
      rewardLoadTime = -11;
      PoolLoad();
    }
  }
}

// --- rewarded pool ---

int GameAdvert::SlotOf(const engine::RewardedAd* ad) const {
  // Emptied slots hold null, so without this test a null advert would match one of them.
  if (!ad) return -1;
  for (size_t i = 0; i < reward_List.size(); ++i)
    if (reward_List[i].get() == ad) return static_cast<int>(i);
  return -1;
}

bool GameAdvert::IsRewardReady() const {
  // An empty or destroyed slot is never ready.
  return !reward_List.empty() && reward_List[0] && !reward_List[0]->isDestroyed() && reward_List[0]->isLoaded();
}

void GameAdvert::PoolLoad() {
  // Cleared before the load, so that a failure reported inside load() can start the timer again
  // through ScheduleRewardLoad.
  isRewardLoading = false;
  if (!sdk) return;
  std::shared_ptr<engine::RewardedAd> ad = sdk->createRewarded(advert_And_3);
  engine::Handle<GameAdvert> self(this);
  const engine::RewardedAd* raw = ad.get();
  ad->onLoaded = [self, raw] {
    if (GameAdvert* advert = self.get()) advert->OnRewardLoaded(raw);
  };
  ad->onFailedToLoad = [self, raw](const engine::AdError&) {
    if (GameAdvert* advert = self.get()) advert->OnRewardFailedToLoad(raw);
  };
  // The count of loaded adverts is also the index of the next slot to fill. With one loaded advert
  // in slot 0, the new one goes to slot 1: appended if the list has one entry, or replacing a
  // failed advert if it has two.
  size_t slot = static_cast<size_t>(std::max(rewardNum, 0));
  if (slot < reward_List.size()) {
    // What held the slot (a failed advert, or one still loading that was
    // overtaken) is dropped; it sends no more events.
    if (reward_List[slot]) reward_List[slot]->destroy();
    reward_List[slot] = ad;
  } else {
    reward_List.push_back(ad);
  }
  // Must follow the storing above: OnRewardLoaded and OnRewardFailedToLoad ignore an advert that
  // SlotOf does not find.
  ad->load();
}

void GameAdvert::OnRewardLoaded(const engine::RewardedAd* ad) {
  if (SlotOf(ad) < 0) return;
  // Filling from empty: the first load makes this 1, and with no failures the next load starts
  // after 1 s. The second makes it 2, the default rewardSum, and ScheduleRewardLoad stops there.
  rewardNum = std::min(rewardNum + 1, rewardSum);
  rewardLoodNum = 0;
  ScheduleRewardLoad();
}

void GameAdvert::OnRewardFailedToLoad(const engine::RewardedAd* ad) {
  if (SlotOf(ad) < 0) return;
  // The failed advert stays in its slot until a later load replaces it.
  ++rewardLoodNum;
  ScheduleRewardLoad();
}

void GameAdvert::ScheduleRewardLoad() {
  if (rewardNum >= rewardSum) return;
  // Shows are taken from slot 0, so a loaded advert behind an empty slot would not be found. Slots
  // {empty, B} become {B, empty}, and with rewardNum 1 the next load fills slot 1.
  if (reward_List.size() >= 2 && !reward_List[0]) {
    // Move every advert down one slot; the vacated last slot is emptied, so
    // no advert is ever held by two slots.
    for (size_t i = 0; i + 1 < reward_List.size(); ++i) reward_List[i] = std::move(reward_List[i + 1]);
    reward_List.back().reset();
  }
  // A timer already running keeps its remaining time, so further events neither shorten nor extend
  // the wait.
  if (!isRewardLoading) {
    rewardLoadTime = AdvertRules::RetryDelay(rewardLoodNum);
    isRewardLoading = true;
  }
}

bool GameAdvert::ReleaseSlot(const engine::RewardedAd* ad) {
  int slot = SlotOf(ad);
  if (slot < 0) return false;
  // Drops only the pool's share of the advert. The show still owns it until Retire destroys it.
  reward_List[static_cast<size_t>(slot)].reset();
  rewardNum = std::max(rewardNum - 1, 0);
  return true;
}

bool GameAdvert::ShowRequestRewardBasedVideo(const std::string& name, std::function<void()> payout,
                                             std::function<void()> refused) {
  if (!IsRewardReady()) {
    // Takes effect when the reload timer is running: the next physics tick then loads at once.
    // Otherwise ScheduleRewardLoad overwrites the value.
    rewardLoadTime = 0;
    return false;
  }
  isLookAD = true;
  if (StatisticData* stats = Stats()) stats->OnStatistic_RewardAd_Show(name);
  isRewardClose = false;
  isRewardShow = false;
  // This copy has to be made before `payout` is moved into the show below.
  action = payout;
  awardName = name;
  auto show = std::make_shared<RewardShow>();
  show->advert = reward_List[0];
  show->name = name;
  show->action = std::move(payout);
  show->refused = std::move(refused);
  // An earlier show waiting for a late reward is also held in closedShows, so replacing
  // currentShow does not lose it.
  currentShow = show;
  BindShow(show);
  // The handlers are bound by now, as the SDK may report from inside show(). `refused` can
  // therefore run before this method returns true.
  show->advert->show();
  return true;
}

void GameAdvert::BindShow(const std::shared_ptr<RewardShow>& show) {
  engine::Handle<GameAdvert> self(this);
  // Weak: the show owns the advert, so the advert's handlers must not own the show.
  std::weak_ptr<RewardShow> weak = show;
  show->advert->onOpening = [self, weak] {
    GameAdvert* advert = self.get();
    auto s = weak.lock();
    // An opening reported after the close must not pause the game, because no later event would
    // resume it.
    if (advert && s && !s->closed && !s->over) {
      s->opened = true;
      advert->PauseSound();
    }
  };
  show->advert->onEarnedReward = [self, weak](const engine::AdReward&) {
    GameAdvert* advert = self.get();
    // The locked pointer keeps the show alive through the call, even when Retire drops its other
    // owners.
    if (auto s = weak.lock(); advert && s) advert->OnRewardEarned(s);
  };
  show->advert->onClosed = [self, weak] {
    GameAdvert* advert = self.get();
    if (auto s = weak.lock(); advert && s) advert->OnRewardClosed(s);
  };
  show->advert->onFailedToShow = [self, weak](const engine::AdError&) {
    GameAdvert* advert = self.get();
    if (auto s = weak.lock(); advert && s) advert->OnRewardFailedToShow(s);
  };
}

// If the reward comes before the close, this resumes the game and the payout waits for
// OnRewardClosed. If it comes after, the show is already closed, so the payout starts here and the
// show is retired.
void GameAdvert::OnRewardEarned(const std::shared_ptr<RewardShow>& show) {
  if (show->earned || show->over) return;  // a duplicate
  show->earned = true;
  // Resumes as soon as the reward is earned; a reward reported after the
  // close has nothing left to resume.
  if (!show->closed) ResumeSound();
  // The public flags follow the latest show, so a late event of an older one leaves them alone.
  if (show == currentShow) isRewardShow = true;
  TryPayout(show);
  if (show->closed) Retire(show);
}

void GameAdvert::OnRewardClosed(const std::shared_ptr<RewardShow>& show) {
  if (show->closed || show->over) return;  // a duplicate
  show->closed = true;
  ResumeSound();
  // Freeing the slot before scheduling lets ScheduleRewardLoad see the gap, move the second advert
  // to slot 0 and start loading a replacement.
  ReleaseSlot(show->advert.get());
  ScheduleRewardLoad();
  if (show == currentShow) isRewardClose = true;
  TryPayout(show);
  if (show->earned) {
    Retire(show);
  } else {
    // Kept a while for a reward that the SDK reports after the close.
    closedShows.push_back(show);
    startSequence(IRetireLater(show));
  }
}

void GameAdvert::OnRewardFailedToShow(const std::shared_ptr<RewardShow>& show) {
  if (show->closed || show->over) return;
  if (StatisticData* stats = Stats()) stats->OnStatistic_RewardAd_FailShow(show->name);
  // An advert that opened and then failed must not leave the game frozen.
  if (show->opened && !show->earned) ResumeSound();
  ReleaseSlot(show->advert.get());
  // A failed show lengthens the back-off like a failed load: with no earlier failures the next
  // load waits 2 s instead of 1 s.
  ++rewardLoodNum;
  ScheduleRewardLoad();
  if (show->earned) Retire(show);  // paid already or paying: the reward stands
  else Refuse(show);
}

// Called after both the reward and the close. Whichever comes second finds both flags set, and
// `paid` stops a second start.
void GameAdvert::TryPayout(const std::shared_ptr<RewardShow>& show) {
  if (!show->earned || !show->closed || show->paid) return;
  show->paid = true;
  // The sequence gets its own copies of name and callback, so the show can be retired while the
  // payout is still waiting.
  startSequence(IPayout(show->name, show->action));
}

// `show` must not refer to currentShow itself or to an element of closedShows, because both are
// cleared here while it is still in use. Callers pass a pointer of their own.
void GameAdvert::Retire(const std::shared_ptr<RewardShow>& show) {
  show->over = true;
  if (show->advert) show->advert->destroy();
  std::erase(closedShows, show);
  if (currentShow == show) currentShow.reset();
}

void GameAdvert::Refuse(const std::shared_ptr<RewardShow>& show) {
  Retire(show);
  // The callback runs last, with the show already removed, so it may ask for another advert
  // straight away.
  if (auto refused = std::move(show->refused)) refused();
}

// Taken by value, so the waiting sequence shares ownership of the show. The wait is in real time
// and so passes even while the time scale is 0.
engine::Sequence GameAdvert::IRetireLater(std::shared_ptr<RewardShow> show) {
  co_await engine::waitRealSeconds(kLateRewardSeconds);
  // If the reward arrived during the wait, the show has been retired and its caller must not be
  // refused as well.
  if (!show->over) Refuse(show);
}

engine::Sequence GameAdvert::IPayout(std::string name, std::function<void()> payout) {
  co_await engine::waitSeconds(kPayoutDelay);
  if (StatisticData* stats = Stats()) stats->OnStatistic_RewardAd_PlayComplete(name);
  // Runs before the payout so that the isLookAD flag set by this show is used up first, whatever
  // the callback then does.
  IsShowInterstitial(StaticData::AD_ShowAD);
  if (payout) payout();
}
