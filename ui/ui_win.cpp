/*
 * Runs the win screen, where a needle sweeps over a row of multiplier segments and the player
 * takes the gold plain or multiplied by watching an advert. IInit loads the win and starts the
 * needle, onUpdate moves it, and both buttons end in TakeReward, which starts the closing sequence
 * that stores gold and stage. The flag rewardTaken lets one claim through per opening, and the
 * opening counter lets late advert callbacks be recognised. The segment arrays share the index
 * curVarID, so BuildRow has to run before Init.
 */
#include "ui/ui_win.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "ads/game_advert.h"
#include "ads/statistic_data.h"
#include "data/game_random.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "match/game_state.h"
#include "match/pending_win.h"
#include "match/qrn_game.h"
#include "match/stage_cache.h"
#include "ui/reward_display.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_prompt.h"
#include "ui/ui_top.h"

UI_Win* UI_Win::instance = nullptr;

namespace {


// Null until the configuration service exists, so callers have to check the result.
StageCache* WinStageCache() { return UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr; }

}  // namespace

void UI_Win::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_DoubleDraw_Btn_Obj.get(), "m_DoubleDraw_Btn_Obj", *this, [this] { OnClick_DoubleDraw_Btn(); });
  ScreenButtons::Bind(m_Draw_Btn_Obj.get(), "m_Draw_Btn_Obj", *this, [this] { OnClick_Draw_Btn(); });
  BuildRow();
}

void UI_Win::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UI_Win::BuildRow() {
  size_t n = doubleVars.size();
  if (n == 0 || doubleVarLengths.size() != n || doubleVarSpeed.size() != n) {
    engine::log::warn("UI_Win on %s: doubleVars, doubleVarLengths and doubleVarSpeed need one entry per segment "
                      "(%zu, %zu, %zu); one x1 segment stands in",
                      node().path().c_str(), doubleVars.size(), doubleVarLengths.size(), doubleVarSpeed.size());
    doubleVars = {1};
    doubleVarLengths = {400};
    doubleVarSpeed = {400};
    n = 1;
  }
  // A minimum width keeps the edges rising, so each segment has room for the needle and the
  // crossing tests stay in order.
  for (float& width : doubleVarLengths) width = std::max(width, 1.0f);
  // Holds n + 1 edges centred on zero, with segment i lying between edges i and i + 1. Widths 200,
  // 100 and 100 give a total of 400 and the edges -200, 0, 100 and 200.
  doubleVar_List.clear();
  float total = 0;
  for (float width : doubleVarLengths) total += width;
  doubleVar_List.push_back(-total / 2);
  for (size_t i = 0; i < n; ++i) doubleVar_List.push_back(doubleVar_List.back() + doubleVarLengths[i]);

  engine::Node* row = m_DoubleVar_List_Tra.get();
  if (!row || row->childCount() == 0) {
    engine::log::warn("UI_Win on %s: m_DoubleVar_List_Tra has no segment template; the row is not drawn",
                      node().path().c_str());
    return;
  }
  row->setActive(false);
  auto* templateRect = row->child(0)->getComponent<engine::RectTransform>();
  // Segments differ in width only; all take the template's height, or 100 when the template has no
  // rect.
  float height = templateRect ? templateRect->rect().height : 100;
  for (size_t i = 0; i < n; ++i) {
    engine::Node* segment = row->child(i);
    if (!segment) segment = engine::instantiate(scene(), *row->child(0), row);
    if (auto* rect = segment->getComponent<engine::RectTransform>()) rect->sizeDelta = {doubleVarLengths[i], height};
    if (auto* img = segment->getComponent<engine::UiImage>(); img && i < doubleVarColors.size()) img->color = doubleVarColors[i];
    if (engine::Node* label = segment->child(0))
      if (auto* text = label->getComponent<engine::Text>()) text->setText(std::string("x").append(std::to_string(doubleVars[i])));
  }
  row->setActive(true);  // the row's layout is rebuilt
}

void UI_Win::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void UI_Win::ClosePanel() {
  ++opening;  // an advert reward still on its way belongs to the opening that asked for it
  rewardWait.End();
  isStart = false;
  if (engine::Text* text = m_DoubleGoldNum_Text.get()) engine::tween::kill(text);
  UIParent::ClosePanel();
}

void UI_Win::Init() {
  // Reported once per win: a screen opened again for the same win says nothing more.
  std::optional<PendingWin> win = PendingWin::Load();
  if (!win || !win->reported) {
    if (win) {
      // Marked and saved before the report goes out, so a game that ends in between does not
      // report the same win twice. With no stored win there is nothing to mark, and each opening
      // reports.
      win->reported = true;
      win->Save();
    }
    if (StatisticData::instance) StatisticData::instance->OnStatistic_LevelWin(UserData::GetGameStage());
    if (GameAdvert::instance) GameAdvert::instance->IsShowInterstitial(StaticData::AD_GameWinVar);
  }
  UIManager::CloseUIByID(UIID::UI_Play);
  startSequence(IInit());
}

engine::Sequence UI_Win::IInit() {
  // Holds the needle still until the values below are consistent; onUpdate does nothing while this
  // is false.
  isStart = false;
  rewardTaken = false;
  curDoubleVar = 1;
  if (engine::Node* panel = m_Panel_Obj.get()) panel->setActive(false);
  if (Qrn_Game::instance) Qrn_Game::instance->gameState = GameState::Win;

  StageCache* cache = WinStageCache();
  std::optional<PendingWin> win = PendingWin::Load();
  // Remembers that a stored win existed at opening. IOnClose looks again, and a record that has
  // vanished by then means the win has been paid.
  onRecord = win.has_value();
  // The stored win decides the amount; without one it is worked out from the level's award, and
  // without a stage cache it is 0.
  goldNum = win ? win->gold : cache ? PendingWin::WinGold(cache->levelData.passAwardNum, cache->awardVar) : 0;
  awardData = AwardData{0, 0, std::to_string(goldNum)};
  if (Qrn_Game::instance) Qrn_Game::instance->OnShowAward(m_Award_Img.get(), m_AwardNum_Text.get(), awardData);
  else RewardDisplay::ShowAward(nullptr, m_AwardNum_Text ? &m_AwardNum_Text->node() : nullptr, awardData);

  if (engine::Node* b = m_DoubleDraw_Btn_Obj.get()) b->setActive(true);
  if (engine::Node* b = m_Draw_Btn_Obj.get()) b->setActive(false);

  int32_t n = static_cast<int32_t>(SegmentCount());
  // The segment is drawn first and the position then between its two edges, so index and needle
  // agree from the first frame, as the crossing tests require.
  curVarID = GameRandom::Range(0, n);
  float x = GameRandom::Range(doubleVar_List[static_cast<size_t>(curVarID)], doubleVar_List[static_cast<size_t>(curVarID) + 1]);
  if (engine::Node* needle = m_CurDoubleVar_Obj.get()) needle->setLocalPosition({x, 0, 0});
  curSpeed = doubleVarSpeed[static_cast<size_t>(curVarID)];
  if (engine::Text* text = m_DoubleGoldNum_Text.get()) {
    // A pulse cut short by an earlier closing may have left the text enlarged, so its tween is
    // ended and its scale set back.
    engine::tween::kill(text);
    text->node().setLocalScale(engine::Vec3::one());
  }
  ShowDoubleGold();
  moveType = 0;
  isMove = true;
  isStart = true;

  // The multiplier button is there from the start, while the plain one appears only after this
  // delay.
  co_await engine::waitSeconds(plainDelay);
  if (engine::Node* b = m_Draw_Btn_Obj.get()) b->setActive(true);
}

void UI_Win::ShowDoubleGold() {
  engine::Text* text = m_DoubleGoldNum_Text.get();
  if (!text) return;
  // Multiplied as double, since a large amount times its multiplier can exceed the integer range.
  double multiplied = static_cast<double>(doubleVars[static_cast<size_t>(curVarID)]) * goldNum;
  text->setText(std::string("+").append(UI_Config::OnNumConversions(multiplied, 2)));
}

void UI_Win::onUpdate() { OnUpdate_Needle(); }

void UI_Win::OnUpdate_Needle() {
  if (!isStart || !isMove) return;
  engine::Node* needle = m_CurDoubleVar_Obj.get();
  if (!needle) return;
  float dt = scene().time().delta;
  int32_t last = static_cast<int32_t>(SegmentCount()) - 1;
  float x = needle->localPosition().x;
  bool crossed = false;
  if (moveType == 0) {
    x += curSpeed * dt;
    needle->setLocalPosition({x, 0, 0});
    // With edges -200, 0, 100 and 200, a needle in segment 1 that reaches 101 moves on to segment
    // 2. At 201 the index would become 3, so it is held at 2 and the direction turns to the left.
    // At most one edge is handled per frame; after a longer jump the following frames catch up.
    if (x >= doubleVar_List[static_cast<size_t>(curVarID) + 1]) {
      crossed = true;
      if (++curVarID > last) {
        curVarID = last;
        moveType = 1;
      }
    }
  } else {
    x -= curSpeed * dt;
    needle->setLocalPosition({x, 0, 0});
    // Moving left tests the segment's own left edge, so after a turn at the right end the needle
    // crosses all of the last segment before the index changes.
    if (x <= doubleVar_List[static_cast<size_t>(curVarID)]) {
      crossed = true;
      if (--curVarID < 0) {
        curVarID = 0;
        moveType = 0;
      }
    }
  }
  // Speed and label depend only on the segment, so they are left alone between edges. A turn at
  // either end counts as a crossing too.
  if (!crossed) return;
  curSpeed = doubleVarSpeed[static_cast<size_t>(curVarID)];
  ShowDoubleGold();
  if (engine::Text* text = m_DoubleGoldNum_Text.get())
    engine::tween::scale(&text->node(), engine::Vec3{animScale, animScale, 1}, animTime).loops(1, engine::LoopType::Yoyo);
}

void UI_Win::OnClick_DoubleDraw_Btn() {
  // Ignores presses after the claim and while an advert is pending, so one win cannot start two
  // rewards.
  if (rewardTaken || rewardWait.Waiting()) return;
  isMove = false;  // the multiplier is the one under the needle now, not at the advert's end
  curDoubleVar = doubleVars[static_cast<size_t>(curVarID)];
  std::string name = "DoubleDraw_" + std::to_string(curDoubleVar);
  GameAdvert* advert = GameAdvert::instance;
  // Nothing is claimed on this path, so the player can try again or take the plain gold. The
  // needle stays stopped, and a second press therefore offers the same multiplier.
  if (!advert || !advert->IsRewardReady()) {
    if (!advert) engine::log::warn("UI_Win: no advert manager in the scene; the gold cannot be multiplied");
    if (engine::Node* obj = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None))
      if (auto* prompt = obj->getComponent<UI_Prompt>()) prompt->Init(UI_Prompt::kNoVideo);
    if (advert) advert->ShowRequestRewardBasedVideo(name, nullptr);  // starts a load that is waiting
    return;
  }
  engine::Handle<UI_Win> self(this);
  // ClosePanel raises the counter, so an advert asked for in opening 3 no longer matches once the
  // screen has closed and the count is 4.
  uint32_t asked = opening;
  auto paid = [self, asked] {
    UI_Win* win = self.get();
    if (!win || win->opening != asked || !win->node().activeInHierarchy()) {
      engine::log::info("UI_Win: a multiplier reward arrived after the win screen was left; nothing is paid twice");
      return;
    }
    win->rewardWait.End();
    win->OnDoubleDraw();
  };
  // Ends the wait only for the opening that asked, so a late refusal cannot release the buttons
  // during a newer advert.
  auto refused = [self, asked] {
    if (UI_Win* win = self.get(); win && win->opening == asked) win->rewardWait.End();
  };
  // Begun before the request, so a callback that runs inside the call finds a wait to end. A
  // request that is not accepted ends the wait on the next line.
  rewardWait.Begin({m_DoubleDraw_Btn_Obj.get(), m_Draw_Btn_Obj.get()});
  if (!advert->ShowRequestRewardBasedVideo(name, paid, refused)) rewardWait.End();
}

void UI_Win::OnDoubleDraw() {
  if (rewardTaken) return;
  if (std::optional<PendingWin> win = PendingWin::Load()) {
    // Earned: a game that ends before the claim still pays the multiplied gold.
    win->multiplier = std::max(curDoubleVar, 1);
    win->Save();
  }
  // The product is formed in 64 bits and then held in range: 1,500,000,000 times 3 is
  // 4,500,000,000, which is paid as 2,147,483,647.
  int64_t multiplied = static_cast<int64_t>(goldNum) * curDoubleVar;
  goldNum = static_cast<int32_t>(std::clamp<int64_t>(multiplied, 0, 2147483647));
  awardData = AwardData{0, 0, std::to_string(goldNum)};
  if (Qrn_Game::instance) Qrn_Game::instance->OnShowAward(m_Award_Img.get(), m_AwardNum_Text.get(), awardData);
  TakeReward();
}

void UI_Win::OnClick_Draw_Btn() {
  // Taking the plain gold during the advert would set rewardTaken, and OnDoubleDraw would then
  // drop the multiplier the player is earning.
  if (rewardWait.Waiting()) return;
  TakeReward();
}

bool UI_Win::TakeReward() {
  if (rewardTaken) return false;
  // Set before anything else happens, so a second press during the coin flight returns false and
  // starts no second closing.
  rewardTaken = true;
  isMove = false;
  if (engine::Node* panel = m_Panel_Obj.get()) panel->setActive(true);
  engine::Vec3 from = m_Award_Obj ? m_Award_Obj->position() : node().position();
  // The coins fly; the gold lands with the stage in the closing below.
  RewardDisplay::FlyCoins(from);
  OnClose();
  return true;
}

void UI_Win::OnClose() { startSequence(IOnClose()); }

engine::Sequence UI_Win::IOnClose() {
  co_await engine::waitSeconds(kCloseDelay);
  // As the last coins land: the gold and the stage in one transaction.
  if (onRecord && !PendingWin::Load()) {
    // The record was there at opening and is gone now, so the gold is already in the store and
    // only the screen change remains.
    engine::log::info("UI_Win: this win was paid already (at a start); nothing is paid twice");
  } else if (StageCache* cache = WinStageCache()) {
    PendingWin::Claim(cache->stageid, goldNum);
  } else {
    engine::log::warn("UI_Win: the configuration service is not booted; the stage is not recorded");
    // The gold is still credited here, although no stage can be stored with it.
    UserData::AddGold(goldNum);
  }
  // Read after the payment above, so the top bar shows the new total.
  if (UI_Top::instance) UI_Top::instance->OnInit_Gold();
  UIManager::CloseUI(&node());
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
}
