#include "ui/ui_pass_award.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/game_advert.h"
#include "data/game_random.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tweens.h"
#include "match/pending_win.h"
#include "engine/ui/ui_tweens.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_prompt.h"

UI_PassAward* UI_PassAward::instance = nullptr;

namespace {

constexpr int32_t kComplete = 100;
constexpr float kFillTime = 0.5f;
constexpr float kSkipDelay = 1.0f;

std::string Percent(int32_t p) { return std::to_string(p) + "%"; }

}  // namespace

void UI_PassAward::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_ADsDraw_Btn_Obj.get(), "m_ADsDraw_Btn_Obj", *this, [this] { OnClick_ADsDraw_Btn(); });
  ScreenButtons::Bind(m_Next_Btn_Obj.get(), "m_Next_Btn_Obj", *this, [this] { OnClick_Next_Btn(); });
  ScreenButtons::Bind(m_Skip_Btn_Obj.get(), "m_Skip_Btn_Obj", *this, [this] { OnClick_Skip_Btn(); });
}

void UI_PassAward::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UI_PassAward::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void UI_PassAward::ClosePanel() {
  ++opening;
  rewardWait.End();
  if (engine::UiImage* mask = m_Mask_Img.get()) engine::tween::kill(mask);
  if (engine::Text* text = m_AwardProgress_Text.get()) engine::tween::kill(text);
  UIParent::ClosePanel();
}

void UI_PassAward::Init() {
  if (UserData::GetRecentPassAward_Type() >= 0) {
    startSequence(IInit());
    return;
  }
  // Nothing was left to win; an item may have become available since.
  OnRefreshAward();
  OnClose();
}

void UI_PassAward::ShowButtons(bool draw, bool next, bool skip) {
  if (engine::Node* b = m_ADsDraw_Btn_Obj.get()) b->setActive(draw);
  if (engine::Node* b = m_Next_Btn_Obj.get()) b->setActive(next);
  if (engine::Node* b = m_Skip_Btn_Obj.get()) b->setActive(skip);
}

engine::Sequence UI_PassAward::IInit() {
  ShowButtons(false, false, false);
  type = UserData::GetRecentPassAward_Type();
  awardID = UserData::GetRecentPassAward_ID();
  progress = UserData::GetRecentPassAward_Progress();

  const ItemData* item = type == ItemData::kHat ? static_cast<const ItemData*>(UI_Config::GetHatData(awardID))
                                      : static_cast<const ItemData*>(UI_Config::GetBallData(awardID));
  bool owned = type == ItemData::kHat ? UserData::IsHasHat(awardID) : UserData::IsHasBall(awardID);
  if (!item || owned) {
    // A stored target the tables no longer hold (content changed), or one the
    // player owns by now (a lotto drew it): choose again.
    if (!item)
      engine::log::warn("UI_PassAward: stored target %d/%d is not in the item tables; a new one is chosen", type, awardID);
    OnRefreshAward(type, awardID);
    type = UserData::GetRecentPassAward_Type();
    awardID = UserData::GetRecentPassAward_ID();
    // The progress won so far goes on toward the new target; a target that
    // left the tables starts afresh.
    if (!item) progress = 0;
    if (type < 0) {
      OnClose();
      co_return;
    }
    item = type == ItemData::kHat ? static_cast<const ItemData*>(UI_Config::GetHatData(awardID))
                        : static_cast<const ItemData*>(UI_Config::GetBallData(awardID));
  }
  auto sprite = item ? UI_Config::LoadSprite(item->sprite) : nullptr;
  if (engine::UiImage* img = m_Award_Img.get()) img->sprite = sprite;
  if (engine::UiImage* mask = m_Mask_Img.get()) {
    mask->sprite = sprite;
    mask->fillAmount = 1 - static_cast<float>(progress) * 0.01f;
  }
  if (engine::Text* text = m_AwardProgress_Text.get()) text->setText(Percent(progress));

  // A target completed earlier and not decided on is shown complete again,
  // with no step; so is one this win has stepped already.
  std::optional<PendingWin> win = PendingWin::Load();
  bool stepped = win && win->passStepped;
  if (progress < kComplete && !stepped) progress += GameRandom::Range(20, 30);
  progress = std::min(progress, kComplete);
  {
    // The step and its mark land together. Stored at once: a complete target
    // is kept at 100 % until the player claims or skips it.
    engine::SettingsStore::Batch batch(UserData::Store());
    UserData::SetRecentPassAward(type, awardID, progress);
    if (win && !stepped) {
      win->passStepped = true;
      win->Save();
    }
  }
  if (engine::UiImage* mask = m_Mask_Img.get())
    engine::tween::fillAmount(mask, 1 - static_cast<float>(progress) * 0.01f, kFillTime);
  if (engine::Text* text = m_AwardProgress_Text.get()) {
    text->richText = true;
    engine::tween::text(text, Percent(progress), kFillTime);
  }
  co_await engine::waitSeconds(kFillTime);

  if (progress == kComplete) {
    ShowButtons(true, false, false);
    co_await engine::waitSeconds(kSkipDelay);
    if (engine::Node* skip = m_Skip_Btn_Obj.get()) skip->setActive(true);
  } else {
    ShowButtons(false, true, false);
  }
}

void UI_PassAward::OnRefreshAward(int32_t exceptType, int32_t exceptID) {
  std::vector<int32_t> balls, hats;
  for (const BallData& ball : UI_Config::ballConfig.balls)
    if (!UserData::IsHasBall(ball.id)) balls.push_back(ball.id);
  for (const HatData& hat : UI_Config::hatConfig.hats)
    if (!UserData::IsHasHat(hat.id)) hats.push_back(hat.id);
  if (balls.size() + hats.size() > 1) {
    // The item just completed does not come straight back while another is left.
    if (exceptType == ItemData::kBall) std::erase(balls, exceptID);
    if (exceptType == ItemData::kHat) std::erase(hats, exceptID);
  }
  if (balls.empty() && hats.empty()) {
    UserData::SetRecentPassAward(kNothingLeft, 0, 0);
    return;
  }
  bool preferBalls = GameRandom::Range(0, 100) < 50;
  bool useBalls = preferBalls ? !balls.empty() : hats.empty();
  const std::vector<int32_t>& from = useBalls ? balls : hats;
  int32_t id = from[static_cast<size_t>(GameRandom::Range(0, static_cast<int32_t>(from.size())))];
  UserData::SetRecentPassAward(useBalls ? ItemData::kBall : ItemData::kHat, id, 0);
}

void UI_PassAward::OnClick_ADsDraw_Btn() {
  if (rewardWait.Waiting()) return;
  GameAdvert* advert = GameAdvert::instance;
  std::string name = "DrwaPassAward_" + std::to_string(type) + "_" + std::to_string(awardID);
  if (!advert || !advert->IsRewardReady()) {
    if (!advert) engine::log::warn("UI_PassAward: no advert manager in the scene; the item cannot be claimed");
    if (engine::Node* obj = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None))
      if (auto* prompt = obj->getComponent<UI_Prompt>()) prompt->Init(UI_Prompt::kNoVideo);
    if (advert) advert->ShowRequestRewardBasedVideo(name, nullptr);  // starts a load that is waiting
    return;
  }
  engine::Handle<UI_PassAward> self(this);
  uint32_t asked = opening;
  auto paid = [self, asked] {
    UI_PassAward* screen = self.get();
    if (!screen || screen->opening != asked || !screen->node().activeInHierarchy()) {
      // The item stays the stored target at 100 %: it is offered again after the next win.
      engine::log::info("UI_PassAward: a claim reward arrived after the screen was left; the item is offered again later");
      return;
    }
    screen->rewardWait.End();
    screen->OnDrawAward();
  };
  auto refused = [self, asked] {
    if (UI_PassAward* screen = self.get(); screen && screen->opening == asked) screen->rewardWait.End();
  };
  rewardWait.Begin({m_ADsDraw_Btn_Obj.get(), m_Next_Btn_Obj.get(), m_Skip_Btn_Obj.get()});
  if (!advert->ShowRequestRewardBasedVideo(name, paid, refused)) rewardWait.End();
}

void UI_PassAward::OnDrawAward() {
  if (type == ItemData::kHat) {
    UserData::SetHatNum(awardID, 1);
    UserData::SetRecentHat(awardID);
  } else {
    UserData::SetBallNum(awardID, 1);
    UserData::SetRecentBall(awardID);
  }
  OnRefreshAward(type, awardID);  // after the item is owned, so it is never the next target
  OnClose();
}

void UI_PassAward::OnClick_Next_Btn() {
  if (rewardWait.Waiting()) return;
  OnClose();
}

void UI_PassAward::OnClick_Skip_Btn() {
  if (rewardWait.Waiting()) return;
  OnRefreshAward(type, awardID);  // the skipped item comes round again only when it is the last one
  OnClose();
}

void UI_PassAward::OnClose() {
  UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
  UIManager::CloseUI(&node());
}
