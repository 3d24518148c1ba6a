/*
 * Plays the screens between levels as a state machine that is entered afresh each frame. update()
 * first books adverts and payouts in the ledger, then hands the frame to the handler of the
 * frontmost open screen. Handlers go through tap(), which mostly returns false while it waits, and
 * they move their state on only when it returns true. Choices at the end screens are drawn once
 * per opening and held in flags that update() resets after the screen has gone. Shop and settings
 * visits follow script_, which onMain() fills and the two handlers consume from the front.
 */
#include "app/screen_pilot.h"

#include <algorithm>
#include <cmath>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/ads/ads_system.h"
#include "engine/analytics/analytics_system.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "match/game_state.h"
#include "match/qrn_game.h"
#include "ui/ui_fail.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_open_gift.h"
#include "ui/ui_pass_award.h"
#include "ui/ui_rank.h"
#include "ui/ui_setting.h"
#include "ui/ui_shop.h"
#include "ui/ui_shop_item.h"
#include "ui/ui_win.h"

namespace app {
namespace {

using UIID = UI_Config::UIID;

// Compared per axis with the place in the previous frame, not with where the button started.
constexpr float kStillPixels = 0.5f;
constexpr int32_t kStillFrames = 2;
constexpr double kStepPatience = 3;  // game seconds

engine::Node* Screen(UIID id) {
  engine::Node* obj = UIManager::instance ? UIManager::GetUi(id) : nullptr;
  return obj && obj->activeInHierarchy() ? obj : nullptr;
}

// Null when the screen is closed or hidden, and also when its node carries no T.
template <class T>
T* Open(UIID id) {
  engine::Node* obj = Screen(id);
  return obj ? obj->getComponent<T>() : nullptr;
}

bool Shown(const engine::Handle<engine::Node>& obj) { return obj && obj->activeInHierarchy(); }

}  // namespace

// The random stream is asked for through the function at each draw; no reference to it is kept
// here.
ScreenPilot::ScreenPilot(engine::Scene& scene, Options options, std::function<engine::Random&()> random)
    : scene_(scene), options_(options), random_(std::move(random)) {}

double ScreenPilot::now() const { return scene_.time().gameTime; }

double ScreenPilot::idleSeconds() const { return now() - lastActionAt_; }

std::string ScreenPilot::takeChoice() { return std::exchange(choice_, {}); }

// Choices add up until takeChoice() empties them: a doubling that did not pay reads
// "x3,plain-after-advert".
void ScreenPilot::note(std::string choice) {
  if (!choice_.empty()) choice_ += ",";
  choice_ += choice;
}

// Only the centre has to lie within the screen, edges included, so a button still sliding in from
// outside is refused until its middle has arrived.
bool ScreenPilot::pressable(engine::Node* obj) const {
  if (!obj || !obj->activeInHierarchy()) return false;
  auto* button = obj->getComponent<engine::Selectable>();
  auto* rect = obj->getComponent<engine::RectTransform>();
  if (!button || !button->isInteractable() || !rect) return false;
  engine::Vec3 at = rect->worldCenter();
  return at.x >= 0 && at.y >= 0 && at.x <= options_.screen.x && at.y <= options_.screen.y;
}

// Waiting for the earlier scripts to finish keeps two taps from overlapping on the pointer.
bool ScreenPilot::ready() const {
  auto* input = scene_.system<engine::InputSystem>();
  return input && input->scriptsFinished() && now() >= nextTapAt_;
}

// True only in the frame that queues the tap, so callers can count or advance on it once. The
// wanted button is written to waitingOn_ before any check, so a refused tap still tells what the
// bot is stuck on.
bool ScreenPilot::tap(engine::Node* obj) {
  waitingOn_ = obj ? obj->path() : "nothing";
  if (!pressable(obj) || !ready()) return false;
  engine::Vec3 at = obj->getComponent<engine::RectTransform>()->worldCenter();
  // A new target only starts the measurement. With kStillFrames at 2 the earliest tap comes in the
  // third frame: aim, still once, still twice.
  if (aim_.get() != obj) {
    aim_ = obj;
    aimAt_ = at;
    aimStill_ = 0;
    return false;
  }
  // A button still sliding or bouncing in is tapped once it has come to rest.
  if (std::abs(at.x - aimAt_.x) > kStillPixels || std::abs(at.y - aimAt_.y) > kStillPixels) {
    aimAt_ = at;
    aimStill_ = 0;
    return false;
  }
  if (++aimStill_ < kStillFrames) return false;
  scene_.system<engine::InputSystem>()->addScript(engine::ScriptedPointer().tap(0, {at.x, at.y}));
  // Dropping the aim makes a second tap on the same button measure its rest anew.
  aim_ = nullptr;
  // The pause is drawn once per tap, not per frame, so waiting frames use up no random numbers.
  nextTapAt_ = now() + random_().range(0.2f, 0.6f);
  lastActionAt_ = now();
  return true;
}

void ScreenPilot::watchAdverts() {
  engine::MobileAds* sdk = engine::AdsSystem::sdkOf(scene_);
  const engine::AdSession* session = sdk ? sdk->session() : nullptr;
  // By the session's number: the next advert may well be made where the last one was.
  if (!session || session->advert.expired() || session->number == seenSession_) return;
  seenSession_ = session->number;
  lastActionAt_ = now();
  if (session->format == engine::AdFormat::Interstitial) {
    ++ledger_.interstitials;
  } else if (session->format == engine::AdFormat::Rewarded) {
    ++ledger_.rewarded;
    // Drawn once per rewarded advert, because seenSession_ already holds its number by now.
    if (random_().value() < options_.backOutShare) {
      // A player who leaves the advert at once: no reward, and the screen
      // that asked gets its buttons back.
      ++ledger_.backedOut;
      sdk->backOut();
    }
  }
}

void ScreenPilot::watchPayouts() {
  // The shop's advert gold is paid whether or not the shop is still open:
  // the advert's completion names its placement.
  auto* analytics = engine::AnalyticsSystem::of(scene_);
  if (!analytics) return;
  const engine::EventLog& log = analytics->eventLog();
  uint64_t fresh = log.recorded() - eventsSeen_;
  eventsSeen_ = log.recorded();
  const auto& records = log.records();
  // Only records added since the last frame are read: with 100 held and 3 fresh, reading starts at
  // 97. The min keeps the subtraction from wrapping when more were recorded than are still held.
  size_t from = records.size() - static_cast<size_t>(std::min<uint64_t>(fresh, records.size()));
  for (size_t i = from; i < records.size(); ++i) {
    const engine::EventRecord& r = records[i];
    // Matching one sink counts the payout once even if the same event is also recorded for others.
    if (r.sink == engine::AnalyticsSdk::kSinkName && r.event == "Advert_Reward" && r.value == "Shop_AddGold") {
      ledger_.goldSeen += shopAdvertGold_;
      ledger_.goldPaid += shopAdvertGold_;
      ++ledger_.shopAdverts;
    }
  }
}

// The order of the checks is the order in which screens cover each other, so a handler runs only
// when nothing checked before it is open. Both watchers come before the early returns, or payouts
// and new adverts would be missed while an advert or a level is up.
void ScreenPilot::update(int32_t stagesDone) {
  watchAdverts();
  watchPayouts();
  if (engine::MobileAds* sdk = engine::AdsSystem::sdkOf(scene_); sdk && sdk->session()) {
    waitingOn_ = "an advert on screen";
    return;  // it closes itself when its countdown ends
  }
  if (Qrn_Game::instance && Qrn_Game::instance->gameState == GameState::Playing) {
    aim_ = nullptr;
    return;  // the level's own hand plays
  }
  // The win screen's payout is seen whatever is on top of it.
  if (UI_Win* win = Open<UI_Win>(UIID::UI_Win); win && win->IsRewardTaken() && !winTaken_) {
    // The win screen keeps reporting its reward as taken, so this flag books the gold once per
    // opening.
    winTaken_ = true;
    ledger_.goldSeen += win->goldNum;
    ledger_.goldPaid += win->goldNum;
    ++ledger_.winsClaimed;
  }
  if (Open<UI_OpenGift>(UIID::UI_OpenGift)) {
    // The price is booked in the gift's first frame, and only if a lotto was tapped; a gift from
    // elsewhere costs nothing in the ledger.
    if (!giftSeen_ && lottoAsked_) {
      ledger_.goldSeen -= lottoPrice_;
      ++ledger_.lottos;
      lottoAsked_ = false;
      // onShop() does not run while the gift is up, so the finished step is removed here;
      // otherwise the bot would draw again on its return.
      if (!script_.empty() && script_.front() == Step::Lotto) script_.erase(script_.begin());
    }
    giftSeen_ = true;
    onGift();
    return;
  }
  giftSeen_ = false;
  if (Screen(UIID::UI_Prompt)) {
    waitingOn_ = "the prompt";
    return;  // it closes itself
  }
  if (Screen(UIID::UI_Setting)) return onSetting();
  if (Screen(UIID::UI_Shop)) return onShop();
  if (Screen(UIID::UI_Win)) return onWin();
  // Reached only with no win screen open and nothing checked earlier in front, so an overlay on
  // top of the win screen does not make the bot choose again.
  winChoiceMade_ = winAsked_ = winTaken_ = false;
  if (Screen(UIID::UI_PassAward)) return onPassAward();
  passChoiceMade_ = passAsked_ = false;
  if (UI_Rank* rank = Open<UI_Rank>(UIID::UI_Rank)) {
    tap(rank->m_Close_Btn_Obj.get());
    return;
  }
  if (Screen(UIID::UI_Fail)) return onFail();
  failChoiceMade_ = failAsked_ = false;
  // Checked before the main screen, which may already be active beneath the transition.
  if (Screen(UIID::UI_CutTo) || Screen(UIID::UI_Loading)) {
    waitingOn_ = "the transition";
    return;
  }
  if (Screen(UIID::UI_Main)) onMain(stagesDone);
}

void ScreenPilot::onMain(int32_t stagesDone) {
  UI_Main* main = Open<UI_Main>(UIID::UI_Main);
  if (!main || !pressable(main->m_StartGame_Btn_Obj.get())) {
    waitingOn_ = "the main screen's start";
    return;
  }
  engine::Random& r = random_();
  // With shopEvery at 4 this holds at 3, 7 and 11 stages done, so before the 4th, 8th and 12th.
  // visitedShopFor_ limits it to one visit per count, or the bot would reopen the shop on each
  // return. At 27, where shop and settings both fall due with the defaults, the shop goes first
  // and the settings follow.
  if (options_.shopEvery > 0 && stagesDone % options_.shopEvery == options_.shopEvery - 1 &&
      visitedShopFor_ != stagesDone) {
    if (!tap(main->m_Shop_Btn_Obj.get())) return;
    visitedShopFor_ = stagesDone;
    ++ledger_.shopVisits;
    script_.clear();
    if (r.value() < 0.5f) script_.push_back(Step::TabOther);
    if (r.value() < 0.3f) script_.push_back(Step::AdvertGold);
    for (Step s : {Step::Lotto, Step::Wear, Step::Close}) script_.push_back(s);
    return;
  }
  if (options_.settingsEvery > 0 && stagesDone % options_.settingsEvery == options_.settingsEvery - 1 &&
      visitedSettingsFor_ != stagesDone) {
    if (!tap(main->m_Setting_Btn_Obj.get())) return;
    visitedSettingsFor_ = stagesDone;
    ++ledger_.settingsVisits;
    languageBefore_ = UserData::GetLang();
    // Relies on Japanese being the last language in the enum.
    int32_t languages = static_cast<int32_t>(UI_Config::Lang::Japanese) + 1;
    // The modulo wraps past the end of the list: with 10 languages, 8 plus an offset of 5 gives 3.
    languageTo_ = (languageBefore_ + r.range(1, languages)) % languages;
    script_ = {Step::Sound,        Step::Sound,        Step::Shake,        Step::Shake, Step::LanguageOpen,
               Step::LanguagePick, Step::LanguageOpen, Step::LanguagePick, Step::Close};
    return;
  }
  tap(main->m_StartGame_Btn_Obj.get());
}

void ScreenPilot::onWin() {
  UI_Win* win = Open<UI_Win>(UIID::UI_Win);
  if (!win || win->IsRewardTaken() || win->IsWaitingForReward()) {
    waitingOn_ = "the win screen's payout";
    return;
  }
  // Drawn once and remembered, since the handler runs again each frame until the tap goes through
  // and a fresh draw each time would flip the choice.
  if (!winChoiceMade_) {
    winChoiceMade_ = true;
    winDouble_ = random_().value() < 0.5f;
  }
  // After the tap winAsked_ closes this branch. While the advert is pending the check at the top
  // waits; if it ends without a reward, control falls through to the plain claim.
  if (winDouble_ && !winAsked_) {
    if (tap(win->m_DoubleDraw_Btn_Obj.get())) {
      winAsked_ = true;
      note("x" + std::to_string(win->doubleVars[static_cast<size_t>(win->curVarID)]));
    }
    return;
  }
  // The plain claim, chosen or after a doubling that did not pay.
  if (tap(win->m_Draw_Btn_Obj.get())) note(winAsked_ ? "plain-after-advert" : "plain");
}

void ScreenPilot::onPassAward() {
  UI_PassAward* pass = Open<UI_PassAward>(UIID::UI_PassAward);
  if (!pass || pass->IsWaitingForReward()) {
    waitingOn_ = "the pass award's claim";
    return;
  }
  // Looked at first: once the next button shows, neither claim nor skip is tried any more.
  if (Shown(pass->m_Next_Btn_Obj)) {
    tap(pass->m_Next_Btn_Obj.get());
    return;
  }
  if (!Shown(pass->m_ADsDraw_Btn_Obj)) {
    waitingOn_ = "the pass award's fill";
    return;
  }
  if (!passChoiceMade_) {
    passChoiceMade_ = true;
    passClaim_ = random_().value() < 0.5f;
  }
  // Asked once per opening; a claim that leaves the buttons showing leads to the skip below.
  if (passClaim_ && !passAsked_) {
    if (tap(pass->m_ADsDraw_Btn_Obj.get())) {
      passAsked_ = true;
      ++ledger_.passClaims;
      note("claim");
    }
    return;
  }
  if (tap(pass->m_Skip_Btn_Obj.get())) note("no-thanks");
}

void ScreenPilot::onFail() {
  UI_Fail* fail = Open<UI_Fail>(UIID::UI_Fail);
  if (!fail || fail->IsWaitingForReward()) {
    waitingOn_ = "the fail screen's skip";
    return;
  }
  if (!failChoiceMade_) {
    failChoiceMade_ = true;
    failSkip_ = random_().value() < 0.35f;
  }
  // As on the win screen, the advert is tried once, and if this screen is still open afterwards
  // the bot restarts the level.
  if (failSkip_ && !failAsked_) {
    if (tap(fail->m_SkipLevel_Btn_Obj.get())) {
      failAsked_ = true;
      note("skip");
    }
    return;
  }
  if (tap(fail->m_Restart_Btn_Obj.get())) note(failAsked_ ? "retry-after-advert" : "retry");
}

void ScreenPilot::onGift() {
  UI_OpenGift* gift = Open<UI_OpenGift>(UIID::UI_OpenGift);
  if (gift) tap(gift->m_Draw_Btn_Obj.get());
}

// True when a step was dropped, which ends the handler's turn for this frame. A changed script
// length is taken as a new step and restarts the clock. The last step, normally Close, is never
// given up, since without it the visit could not end.
bool ScreenPilot::stepOverdue() {
  // A step the screen does not offer (a lotto button greyed out, say) is
  // given up after a while rather than waited on for ever.
  if (script_.size() != stepsLeft_) {
    stepsLeft_ = script_.size();
    stepSince_ = now();
  }
  if (script_.size() <= 1 || now() - stepSince_ < kStepPatience) return false;
  script_.erase(script_.begin());
  return true;
}

void ScreenPilot::onShop() {
  UI_Shop* shop = Open<UI_Shop>(UIID::UI_Shop);
  if (!shop) return;
  if (script_.empty()) script_.push_back(Step::Close);  // opened by other means: leave
  if (stepOverdue()) return;
  switch (script_.front()) {
    case Step::TabOther:
      // Type 0 taps the hat tab and any other type the ball tab, so the tap always changes tabs.
      if (tap((shop->type == 0 ? shop->m_Hat_Btn_Obj : shop->m_Ball_Btn_Obj).get())) script_.erase(script_.begin());
      return;
    case Step::AdvertGold:
      if (tap(shop->m_ADsAddGold_Btn_Obj.get())) {
        // Kept now because watchPayouts() books it later, when the shop may be closed.
        shopAdvertGold_ = shop->addGoldNum;
        script_.erase(script_.begin());
      }
      return;
    case Step::Lotto:
      if (lottoAsked_) {
        // The gift opens next; a lotto with nothing it may draw opens nothing and takes nothing.
        if (now() - lottoAskedAt_ > 1.5) {
          lottoAsked_ = false;
          script_.erase(script_.begin());
        }
        return;
      }
      // Nothing left to unlock or too little gold: the step is skipped at once rather than waited
      // out.
      if (shop->unlockNum <= 0 || UserData::GetGold() < shop->goldPrice) {
        script_.erase(script_.begin());
        return;
      }
      if (tap(shop->m_GoldLotto_Btn_Obj.get())) {
        lottoAsked_ = true;
        lottoAskedAt_ = now();
        // Remembered for update(), which books it once the gift opens.
        lottoPrice_ = shop->goldPrice;
      }
      return;
    case Step::Wear: {
      // An owned item of the tab that is not worn, if one shows.
      engine::Node* pick = nullptr;
      // The search runs anew each frame and takes the first match in list order, so the pick stays
      // the same while tap() waits for it to rest.
      if (engine::Node* list = shop->m_ItemList_Tra.get()) {
        for (const auto& child : list->children()) {
          auto* item = child->getComponent<UI_Shop_Item>();
          if (item && item->isUnlock && !Shown(item->m_ClickImg_Obj) && pressable(child.get())) {
            pick = child.get();
            break;
          }
        }
      }
      if (!pick) {
        script_.erase(script_.begin());
        return;
      }
      if (tap(pick)) {
        ++ledger_.worn;
        script_.erase(script_.begin());
      }
      return;
    }
    default:
      if (tap(shop->m_Close_Btn_Obj.get())) script_.clear();
      return;
  }
}

void ScreenPilot::onSetting() {
  engine::Node* obj = Screen(UIID::UI_Setting);
  UI_Setting* setting = obj ? obj->getComponent<UI_Setting>() : nullptr;
  if (!setting) return;
  if (script_.empty()) script_.push_back(Step::Close);
  if (stepOverdue()) return;
  engine::Dropdown* list = setting->m_Language_Dropdown.get();
  switch (script_.front()) {
    case Step::Sound:
      if (tap(setting->m_Sound_Btn_Obj.get())) script_.erase(script_.begin());
      return;
    case Step::Shake:
      if (tap(setting->m_Shake_Btn_Obj.get())) script_.erase(script_.begin());
      return;
    case Step::LanguageOpen:
      // A missing or already open list passes the step without a tap, since the checks before
      // tap() cut it short.
      if (!list || list->isExpanded() || tap(&list->node())) script_.erase(script_.begin());
      return;
    case Step::LanguagePick: {
      // If the list has closed again there is nothing to pick, and the step is dropped.
      if (!list || !list->isExpanded() || !list->listNode()) {
        script_.erase(script_.begin());
        return;
      }
      // One rule serves both picks: with 2 before and 5 as the target, the first finds 2 and goes
      // to 5, the second finds 5 and goes back to 2.
      int32_t to = list->value() == languageBefore_ ? languageTo_ : languageBefore_;
      // The language number is used directly as the child's index in the open list, so both must
      // keep the same order.
      if (tap(list->listNode()->child(static_cast<size_t>(to)))) script_.erase(script_.begin());
      return;
    }
    default:
      if (tap(setting->m_Close_Btn_Obj.get())) script_.clear();
      return;
  }
}

}  // namespace app
