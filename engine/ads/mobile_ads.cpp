// MobileAds: outcomes, the event queue and the advert on screen.
#include "engine/ads/mobile_ads.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// Simulates an ads SDK on its own clock: load and show requests decide their outcome at once but
// only queue events, and advance() moves the clock, runs the session on screen and delivers what
// is due. An advert's state changes partly in the request (Loading, Showing, Used) and partly on
// delivery (Loaded, Idle, Used). At most one full-screen session exists at a time, held in
// session_. Outcomes come from a format's script first, and from the random stream once the script
// has run out.
constexpr int kErrorInternal = 0;
constexpr int kErrorInvalidRequest = 1;
constexpr int kErrorNoFill = 3;
constexpr int kErrorNotReady = 4;

// Second index into cursors_; the first is the advert format.
enum Script { kLoad = 0, kShow = 1, kDuplicates = 2, kLate = 3 };

}  // namespace

// The seed is read from the settings_ member because the parameter has already been moved from;
// this relies on settings_ being declared before random_.
MobileAds::MobileAds(AdsSettings settings) : settings_(std::move(settings)), random_(settings_.seed, 0xad5) {}

MobileAds::~MobileAds() = default;

// Reseeding and rewinding the cursors makes the same settings replay the same outcomes. Events
// already queued keep their due times, and a running session keeps its countdown.
void MobileAds::setSettings(AdsSettings settings) {
  settings_ = std::move(settings);
  random_ = Random(settings_.seed, 0xad5);
  for (auto& format : cursors_)
    for (size_t& cursor : format) cursor = 0;
}

void MobileAds::initialize(std::function<void()> onComplete) {
  Event e;
  e.kind = EventKind::Init;
  e.onInit = std::move(onComplete);
  schedule(std::move(e), settings_.initLatency);
}

template <class T>
std::shared_ptr<T> MobileAds::track(std::shared_ptr<T> advert) {
  // scheduleFor() addresses events through self_, so it must be set before the advert can load or
  // show.
  advert->sdkAlive_ = alive_;
  advert->self_ = advert;
  advert->serial_ = nextSerial_++;
  // Forget adverts the game has dropped, so the list stays as long as what lives.
  std::erase_if(adverts_, [](const std::weak_ptr<Advert>& w) { return w.expired(); });
  adverts_.push_back(advert);
  return advert;
}

std::shared_ptr<BannerView> MobileAds::createBanner(std::string unitId, BannerSize size, BannerPosition position) {
  return track(std::make_shared<BannerView>(*this, std::move(unitId), size, position));
}

std::shared_ptr<InterstitialAd> MobileAds::createInterstitial(std::string unitId) {
  return track(std::make_shared<InterstitialAd>(*this, std::move(unitId)));
}

std::shared_ptr<RewardedAd> MobileAds::createRewarded(std::string unitId) {
  return track(std::make_shared<RewardedAd>(*this, std::move(unitId)));
}

// An empty result means "not scripted", and the caller falls back to the rates. An empty entry
// inside a script has the same effect but still uses up its place.
std::string MobileAds::nextScript(std::vector<std::string>& script, size_t& cursor) {
  if (cursor >= script.size()) return {};
  return script[cursor++];
}

// A negative delay counts as zero, so nothing is due in the past. The order number settles ties:
// two events due at the same moment arrive in the order they were scheduled.
void MobileAds::schedule(Event event, float delay) {
  event.due = now_ + std::max(0.0f, delay);
  event.order = nextOrder_++;
  queue_.push_back(std::move(event));
}

void MobileAds::scheduleFor(Advert& advert, EventKind kind, float delay, AdError error) {
  Event e;
  e.kind = kind;
  // Events hold the advert weakly, so the queue does not keep a dropped advert alive; deliver()
  // skips its events.
  e.advert = advert.self_;
  e.error = std::move(error);
  if (kind == EventKind::EarnedReward) e.reward = {settings_.rewardAmount, settings_.rewardType};
  schedule(std::move(e), delay);
}

// Answers through a later Loaded or FailedToLoad event, except for a destroyed, loading or showing
// advert, where the call queues nothing. Idle, Loaded and Used adverts may all load.
void MobileAds::requestLoad(Advert& advert) {
  switch (advert.state_) {
    case AdState::Destroyed:
      log::warn("ads: a destroyed %s advert cannot load; create a new one", adFormatName(advert.format_));
      return;
    case AdState::Loading:
      return;  // the load already under way answers
    case AdState::Showing:
      log::warn("ads: a %s advert on screen cannot load; create a new one", adFormatName(advert.format_));
      return;
    default:
      break;
  }
  ++counters_.loads;
  advert.state_ = AdState::Loading;
  // This failure counts as a load but not as a no-fill, and it uses up no script entry.
  if (advert.unitId_.empty()) {
    log::warn("ads: a %s advert has no unit identifier; its load fails", adFormatName(advert.format_));
    scheduleFor(advert, EventKind::FailedToLoad, settings_.loadLatency,
                {kErrorInvalidRequest, "Invalid request: the ad unit id is empty."});
    return;
  }
  int f = static_cast<int>(advert.format_);
  std::string scripted = nextScript(settings_.scripts[f].load, cursors_[f][kLoad]);
  // A random number is drawn only when there is no script entry and the rate is below 1, so
  // scripted loads do not shift the random sequence. Any entry other than "ok" fails the load.
  bool fills = scripted.empty() ? (settings_.fillRate >= 1 || random_.value() < settings_.fillRate) : scripted == "ok";
  if (fills) {
    ++counters_.fills;
    scheduleFor(advert, EventKind::Loaded, settings_.loadLatency);
  } else {
    ++counters_.noFills;
    scheduleFor(advert, EventKind::FailedToLoad, settings_.loadLatency,
                scripted.empty() ? AdError{kErrorNoFill, "No fill: no advert to show."}
                                 : AdError{kErrorInternal, "Scripted load failure."});
  }
}

// Decides the show's whole course up front: the refusals, the scripted or random failures, then a
// session whose timing and duplicate or late flags are fixed here.
void MobileAds::requestShow(FullScreenAdvert& advert) {
  auto fail = [&](int code, const char* message) {
    ++counters_.failedShows;
    scheduleFor(advert, EventKind::FailedToShow, 0, {code, message});
  };
  // Both refusals leave the state alone, so an advert turned away because another is on screen
  // stays Loaded and can be shown later.
  if (advert.state_ != AdState::Loaded) {
    fail(kErrorNotReady, "The advert is not loaded.");
    return;
  }
  if (session_) {
    fail(kErrorNotReady, "Another full-screen advert is on screen.");
    return;
  }
  int f = static_cast<int>(advert.format_);
  std::string outcome = nextScript(settings_.scripts[f].show, cursors_[f][kShow]);
  // The first draw decides whether the show fails, the second which kind of failure it is.
  if (outcome.empty() && settings_.showFailRate > 0 && random_.value() < settings_.showFailRate)
    outcome = random_.value() < 0.5f ? "fail" : "openfail";
  if (outcome == "fail") {
    advert.state_ = AdState::Used;
    fail(kErrorInternal, "Scripted show failure.");
    return;
  }
  if (outcome == "openfail") {
    // Some SDKs report the opening and only then that the advert cannot play.
    advert.state_ = AdState::Used;
    // Both events are due at once; their order numbers put the opening before the failure.
    scheduleFor(advert, EventKind::Opening, 0);
    ++counters_.failedShows;
    scheduleFor(advert, EventKind::FailedToShow, 0, {kErrorInternal, "Scripted failure after opening."});
    return;
  }
  ++counters_.shows;
  advert.state_ = AdState::Showing;
  AdSession s;
  s.advert = advert.self_;
  s.number = counters_.shows;
  s.format = advert.format_;
  bool rewarded = advert.format_ == AdFormat::Rewarded;
  s.countdown = rewarded ? settings_.rewardedCountdown : settings_.interstitialCountdown;
  // A rewarded advert can be closed only when its countdown ends. For an interstitial the smaller
  // value wins: close after 5 with a countdown of 3 gives 3.
  s.closableAfter = rewarded ? settings_.rewardedCountdown
                             : std::min(settings_.interstitialCloseAfter, settings_.interstitialCountdown);
  std::string dup = nextScript(settings_.scripts[f].duplicates, cursors_[f][kDuplicates]);
  s.duplicateReward = dup == "reward" || dup == "both";
  s.duplicateClosed = dup == "closed" || dup == "both";
  std::string late = nextScript(settings_.scripts[f].late, cursors_[f][kLate]);
  if (late.empty() && rewarded && settings_.lateRate > 0) late = random_.value() < settings_.lateRate ? "reward" : "none";
  s.holdReward = late == "reward";
  session_ = s;
  scheduleFor(advert, EventKind::Opening, 0);
}

// Ends the session only if it belongs to this advert, with no Closed event and no counted close.
void MobileAds::advertDestroyed(Advert& advert) {
  if (session_ && session_->advert.lock().get() == &advert) session_.reset();
}

void MobileAds::earnReward() {
  AdSession& s = *session_;
  s.rewardEarned = true;
  // A held reward is marked as earned here but queued by closeSession(), after the Closed event.
  if (s.format != AdFormat::Rewarded || s.holdReward) return;
  auto advert = s.advert.lock();
  if (!advert) return;
  ++counters_.rewards;
  scheduleFor(*advert, EventKind::EarnedReward, 0);
  // The duplicate is a second event for one reward, so the counter rises once.
  if (s.duplicateReward) scheduleFor(*advert, EventKind::EarnedReward, 0);
}

void MobileAds::closeSession() {
  // Copied because the reset destroys the session, while its flags are still needed below.
  AdSession s = *session_;
  session_.reset();
  auto advert = s.advert.lock();
  if (!advert) return;
  ++counters_.closes;
  scheduleFor(*advert, EventKind::Closed, 0);
  if (s.duplicateClosed) scheduleFor(*advert, EventKind::Closed, 0);
  if (s.format == AdFormat::Rewarded && s.rewardEarned && s.holdReward) {
    ++counters_.rewards;
    // Even with a late delay of 0 the reward follows Closed, since it was scheduled after it.
    scheduleFor(*advert, EventKind::EarnedReward, settings_.lateDelay);
    if (s.duplicateReward) scheduleFor(*advert, EventKind::EarnedReward, settings_.lateDelay);
  }
}

bool MobileAds::pressClose() {
  if (!session_ || !session_->closable()) return false;
  closeSession();
  return true;
}

// Skips the closable() check that pressClose() makes; an advert left before its countdown ends
// closes with rewardEarned false, so no reward follows.
void MobileAds::backOut() {
  if (session_) closeSession();
}

std::shared_ptr<BannerView> MobileAds::visibleBanner() const {
  std::shared_ptr<BannerView> found;
  for (const auto& w : adverts_) {
    auto advert = w.lock();
    if (!advert || advert->format_ != AdFormat::Banner || !advert->isLoaded()) continue;
    auto banner = std::static_pointer_cast<BannerView>(advert);
    if (banner->visible()) found = banner;  // the latest shown banner wins
  }
  return found;
}

// Runs the session before the queue, so a reward or close that falls due in this step is delivered
// in the same call.
void MobileAds::advance(float realSeconds) {
  now_ += std::max(0.0f, realSeconds);
  if (session_) {
    // The object is gone (the game dropped it): nothing to show any more.
    if (session_->advert.expired()) session_.reset();
  }
  if (session_) {
    session_->elapsed += std::max(0.0f, realSeconds);
    // The reward must come before the automatic close, which ends the session; rewardEarned keeps
    // later steps from earning it again.
    if (!session_->rewardEarned && session_->elapsed >= session_->countdown) earnReward();
    if (settings_.autoClose && session_->elapsed >= session_->countdown) closeSession();
  }

  if (queue_.empty()) return;
  // Take the due events out first: what their handlers queue waits for the
  // next advance.
  std::vector<Event> due;
  // Events still waiting move to the front and the due ones to the tail, which is cut off.
  // Handlers may then append to queue_ without disturbing the loop over the local list.
  auto split = std::stable_partition(queue_.begin(), queue_.end(), [this](const Event& e) { return e.due > now_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
  queue_.erase(split, queue_.end());
  std::sort(due.begin(), due.end(),
            [](const Event& a, const Event& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Event& e : due) deliver(e);
}

void MobileAds::deliver(Event& e) {
  if (e.kind == EventKind::Init) {
    initialized_ = true;
    ++counters_.eventsDelivered;
    if (e.onInit) e.onInit();
    return;
  }
  // Kept alive through its handler, which may drop the game's last reference.
  std::shared_ptr<Advert> advert = e.advert.lock();
  // Events for a dropped or destroyed advert vanish here, uncounted.
  if (!advert || advert->isDestroyed()) return;
  ++counters_.eventsDelivered;
  auto call = [](const auto& handler, auto&&... args) {
    auto copy = handler;  // the handler may replace itself
    if (copy) copy(args...);
  };
  switch (e.kind) {
    case EventKind::Loaded:
      advert->state_ = AdState::Loaded;
      call(advert->onLoaded);
      break;
    case EventKind::FailedToLoad:
      // Back to Idle, so the advert can load again.
      advert->state_ = AdState::Idle;
      call(advert->onFailedToLoad, e.error);
      break;
    case EventKind::Opening:
      call(advert->onOpening);
      break;
    case EventKind::Closed:
      // The check protects a reload: if the first Closed handler loads again, a duplicate Closed
      // finds Loading and leaves it.
      if (advert->state_ == AdState::Showing) advert->state_ = AdState::Used;
      call(advert->onClosed);
      break;
    case EventKind::FailedToShow:
      // The cast holds because only requestShow(), which takes a FullScreenAdvert, queues this
      // event.
      call(static_cast<FullScreenAdvert&>(*advert).onFailedToShow, e.error);
      break;
    case EventKind::EarnedReward:
      // Queued only for sessions of the Rewarded format, which makes this cast valid.
      call(static_cast<RewardedAd&>(*advert).onEarnedReward, e.reward);
      break;
    case EventKind::Init:
      break;
  }
}

}  // namespace engine
