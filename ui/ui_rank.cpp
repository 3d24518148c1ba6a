/*
 * Runs the ranking screen as one sequence: IInit settles the old rank and score and the gains,
 * stores the result if this win has not done so yet, fills the list, then after two waits starts
 * the player's slide and the counters. From there isValue hands the scrolling to onUpdate, which
 * moves the list until curValue reaches 1. curRank and curScore hold the values before the climb
 * in both branches, so the code after them need not know which was taken.
 */
#include "ui/ui_rank.h"

#include "data/game_random.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/scrollbar.h"
#include "engine/store/settings_store.h"
#include "match/pending_win.h"
#include "match/stage_cache.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_rank_item.h"
#include "ui/ui_text_anim.h"

namespace {

constexpr float kSlideTime = 0.5f;
constexpr float kPlayerScale = 1.3f;
constexpr int32_t kCountSteps = 10;

UI_TextAnim* Counter(engine::Node* obj) { return obj ? obj->getComponent<UI_TextAnim>() : nullptr; }

}  // namespace

void UI_Rank::onCreate() {
  ScreenButtons::Bind(m_Close_Btn_Obj.get(), "m_Close_Btn_Obj", *this, [this] { OnClick_Close_Btn(); });
}

void UI_Rank::OpenPanel() {
  startSequence(IInit());
  UIParent::OpenPanel();
}

void UI_Rank::ClosePanel() {
  // Stops what may still be running: the scroll in onUpdate and the tweens on the player's entry.
  isValue = false;
  if (engine::Node* player = m_PlayerRanking_Obj.get()) engine::tween::kill(player);
  UIParent::ClosePanel();
}

void UI_Rank::Init() { startSequence(IInit()); }

engine::Sequence UI_Rank::IInit() {
  isValue = false;
  const StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr;
  std::optional<PendingWin> win = PendingWin::Load();
  if (win && win->ranked) {
    // This win's climb is stored already: shown again, not granted again.
    addScore = win->scoreGain;
    subRank = win->rankGain;
    curScore = UserData::GetPlayerScore() - addScore;
    // A better rank is a smaller number, so the old rank is the stored one plus the gain: stored
    // 950 with a gain of 50 climbs again from 1000.
    curRank = UserData::GetPlayerRank() + subRank;
  } else {
    addScore = UI_Config::GetPlayerAddScore(cache ? static_cast<float>(cache->grades) : 0.0f);
    curScore = UserData::GetPlayerScore();
    subRank = GameRandom::Range(StaticData::addRankScore.x, StaticData::addRankScore.y);
    curRank = UserData::GetPlayerRank();
    // Stored before anything is shown: leaving on this screen keeps the climb.
    engine::SettingsStore::Batch batch(UserData::Store());
    // The batch stays open to the end of this branch, so the new standing and the win's ranked
    // mark are stored together; a climb without its mark would be granted again at the next
    // opening.
    UserData::SetPlayerRankAndScore(curRank - subRank, curScore + addScore);
    if (win) {
      win->ranked = true;
      win->rankGain = subRank;
      win->scoreGain = addScore;
      win->Save();
    }
  }

  engine::Node* list = m_Ranking_List_Tra.get();
  // Entries of earlier openings are hidden, not destroyed; the loop below takes them again, and a
  // shorter climb leaves the rest hidden.
  if (list)
    for (size_t i = 0; i < list->childCount(); ++i) list->child(i)->setActive(false);
  if (engine::Node* body = m_UI_Obj.get()) body->setActive(true);

  if (!list || list->childCount() == 0 || !list->child(0)->getComponent<UI_Rank_Item>()) {
    engine::log::warn("UI_Rank on %s: m_Ranking_List_Tra has no entry template with a UI_Rank_Item; the list stays empty",
                      node().path().c_str());
  } else {
    // From the new rank two places above at the top down to the old rank at the bottom.
    for (int32_t index = 0; index <= subRank + 2; ++index) {
      engine::Node* entry = list->child(static_cast<size_t>(index));
      if (!entry) entry = engine::instantiate(scene(), *list->child(0), list);
      entry->setActive(true);
      // With curRank 1000 and subRank 50, index 0 shows 948, index 2 the new rank 950 and index 52
      // the old rank 1000.
      if (auto* item = entry->getComponent<UI_Rank_Item>())
        item->Init(index, curRank - subRank - 2 + index, 0, UI_Rank_Item::kInvented);
    }
  }

  engine::Node* player = m_PlayerRanking_Obj.get();
  if (player) {
    engine::tween::kill(player);
    if (auto* item = player->getComponent<UI_Rank_Item>()) item->Init(0, curRank, curScore, UI_Rank_Item::kPlayer);
    if (engine::Node* start = m_PlayerPos_Tra_1.get()) player->setPosition(start->position());
    player->setLocalScale(engine::Vec3::one());
  }

  co_await engine::waitSeconds(0.1f);
  // isValue is still false, so the list rests at 0 for the next second before onUpdate starts to
  // move it.
  curValue = 0;
  SetScroll(0);
  co_await engine::waitSeconds(1.0f);

  player = m_PlayerRanking_Obj.get();  // looked up again after the waits
  if (player) {
    if (engine::Node* end = m_PlayerPos_Tra_2.get()) engine::tween::move(player, end->position(), kSlideTime);
    engine::tween::scale(player, engine::Vec3{kPlayerScale, kPlayerScale, 1}, kSlideTime);
  }
  if (UI_TextAnim* rank = Counter(m_PlayerRank_Text_Obj.get()))
    rank->Init(static_cast<float>(curRank), static_cast<float>(curRank - subRank), "# ", kCountSteps, 0);
  if (UI_TextAnim* score = Counter(m_PlayerScore_Text_Obj.get()))
    score->Init(static_cast<float>(curScore), static_cast<float>(curScore + addScore), "", kCountSteps, 0);
  isValue = true;
}

void UI_Rank::onUpdate() { OnUpdate_Scroll(); }

void UI_Rank::OnUpdate_Scroll() {
  if (!isValue) return;
  curValue += scene().time().delta;
  // The last step can overshoot, 0.98 + 0.03 for instance; it is held at 1 and still passed on
  // below, so the scroll finishes at exactly 1.
  if (curValue >= 1) {
    curValue = 1;
    isValue = false;
  }
  SetScroll(curValue);
}

void UI_Rank::SetScroll(float value) {
  engine::ScrollView* view = m_Ranking_ScrollRect.get();
  if (!view) return;
  if (engine::Scrollbar* bar = view->verticalScrollbar.get()) bar->setValue(value);
  else view->setVerticalNormalizedPosition(value);
}

void UI_Rank::OnClick_Close_Btn() {
  UIManager::CloseUI(&node());
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
}
