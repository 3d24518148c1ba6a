#include "app/play_flow.h"

#include <typeinfo>

#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "match/stage_cache.h"
#include "ui/ui_fail.h"
#include "ui/ui_main.h"
#include "ui/ui_pass_award.h"
#include "ui/ui_rank.h"
#include "ui/ui_win.h"
#include "ui/ui_manager.h"

using UIID = UI_Config::UIID;

namespace {

// The button on `obj` when it is showing and can be pressed, else nullptr.
engine::Button* Pressable(engine::Node* obj) {
  auto* button = obj ? obj->getComponent<engine::Button>() : nullptr;
  return button && obj->activeInHierarchy() && button->isInteractable() ? button : nullptr;
}

template <class Screen>
Screen* OpenScreen(UIID id) {
  engine::Node* obj = UIManager::instance ? UIManager::GetUi(id) : nullptr;
  return obj && obj->activeInHierarchy() ? obj->getComponent<Screen>() : nullptr;
}

}  // namespace

bool PlayFlow::IsBuilt(UIID id) {
  engine::Node* obj = UIManager::instance ? UIManager::GetUi(id) : nullptr;
  UIParent* panel = obj ? obj->getComponent<UIParent>() : nullptr;
  return panel && typeid(*panel) != typeid(UIParent);
}

void PlayFlow::onStart() {
  if (driveLevels) {
    MatchHooks& hooks = MatchHooks::Get();
    uiShowWin_ = hooks.showWin;
    uiShowFail_ = hooks.showFail;
    hooks.showWin = [this] { OnWin(); };
    hooks.showFail = [this] { OnFail(); };
  }
  startSequence(IStart());
}

void PlayFlow::onDestroy() {
  if (!driveLevels) return;
  MatchHooks::Get().showWin = uiShowWin_;
  MatchHooks::Get().showFail = uiShowFail_;
}

engine::Sequence PlayFlow::IStart() {
  if (driveLevels) {
    if (pressButtons) startSequence(IPressStart());
    co_return;
  }
  // The panel manager opens the loading screen once the data has booted.
  auto loadingOpen = [] {
    engine::Node* loading = UIManager::GetUi(UIID::UI_Loading);
    return !UIManager::instance || (loading && loading->activeSelf());
  };
  co_await engine::waitUntil(loadingOpen);
  co_await engine::nextFrame();
  if (UIManager::instance) {
    engine::log::info("play: the bot runs the levels; the screens are put aside");
    UIManager::CloseAllUI();
  }
}

engine::Sequence PlayFlow::IPressStart() {
  auto mainOpen = [] { return !UIManager::instance || OpenScreen<UI_Main>(UIID::UI_Main) != nullptr; };
  co_await engine::waitUntil(mainOpen);
  co_await engine::nextFrame();  // as a hand would: the screen has drawn once
  PressStart();
}

bool PlayFlow::PressStart() {
  Qrn_Game* game = Qrn_Game::instance;
  UI_Main* main = OpenScreen<UI_Main>(UIID::UI_Main);
  if (!game || !main || !UI_Config::instance || !UI_Config::instance->stageCache) {
    engine::log::error("play: the game scene has no match controller, main screen or configuration service");
    return false;
  }
  // A stage that cannot be built (its level record or its mode's template is
  // missing or broken) stops the run here: passing over it would throw the
  // player's stages away without playing them.
  if (!game->GetMode()) {
    StageCache& cache = *UI_Config::instance->stageCache;
    engine::log::error("play: stage %d cannot be built (level %d of list %d, mode %d; see above); the stored stage "
                       "stays and nothing is started",
                       cache.stageid, cache.levelid, UI_Config::GetLevelMode(cache.stageid), cache.modeid);
    return false;
  }
  engine::Button* start = Pressable(main->m_StartGame_Btn_Obj.get());
  if (!game->GetMode() || !start) {
    engine::log::error("play: stage %d cannot be started from the main screen", UserData::GetGameStage());
    return false;
  }
  engine::log::info("play: stage %d (mode %d): start pressed", UserData::GetGameStage(),
                    UI_Config::instance->stageCache->modeid);
  start->click();
  return true;
}

void PlayFlow::OnWin() {
  if (waiting_) return;
  waiting_ = true;
  ++levelsEnded_;
  // Once the screens after a win are built they take over, and the flow
  // only presses start when the main screen is back.
  if (IsBuilt(UIID::UI_Rank) && IsBuilt(UIID::UI_PassAward) && IsBuilt(UIID::UI_Win)) {
    if (uiShowWin_) uiShowWin_();
    waiting_ = false;
    if (pressButtons && !LimitReached()) startSequence(IPressWinScreens());
    return;
  }
  startSequence(IAfterWin());
}

engine::Sequence PlayFlow::IAfterWin() {
  co_await engine::waitSeconds(pauseBetweenLevels);
  waiting_ = false;
  engine::log::info("play: won; the win screen is not built yet, so the stage is recorded as its payout will record it");
  UI_Config::instance->stageCache->OnGame_Win();
  UIManager::CloseUIByID(UIID::UI_Play);
  if (LimitReached()) co_return;
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
  if (pressButtons) startSequence(IPressStart());
}

// Presses on through the screens after a win as a player who takes the plain
// reward would: the ranking's close, the pass award's next (or its skip when
// a target is complete), the win screen's plain claim; then start again.
engine::Sequence PlayFlow::IPressWinScreens() {
  auto rankClose = [] {
    UI_Rank* rank = OpenScreen<UI_Rank>(UIID::UI_Rank);
    return !rank || Pressable(rank->m_Close_Btn_Obj.get()) != nullptr;
  };
  co_await engine::waitUntil(rankClose);
  co_await engine::waitSeconds(pauseBetweenLevels);
  if (UI_Rank* rank = OpenScreen<UI_Rank>(UIID::UI_Rank)) {
    if (engine::Button* close = Pressable(rank->m_Close_Btn_Obj.get())) {
      engine::log::info("play: won; ranking closed");
      close->click();
    }
  }
  // The pass award may open the win screen by itself (nothing left to win).
  auto passAwardDecided = [] {
    UI_PassAward* pass = OpenScreen<UI_PassAward>(UIID::UI_PassAward);
    return !pass || Pressable(pass->m_Next_Btn_Obj.get()) || Pressable(pass->m_Skip_Btn_Obj.get());
  };
  co_await engine::waitUntil(passAwardDecided);
  if (UI_PassAward* pass = OpenScreen<UI_PassAward>(UIID::UI_PassAward)) {
    engine::Button* next = Pressable(pass->m_Next_Btn_Obj.get());
    engine::Button* go = next ? next : Pressable(pass->m_Skip_Btn_Obj.get());
    engine::log::info("play: pass award at %d%%; %s pressed", pass->progress, next ? "next" : "skip");
    go->click();
  }
  auto plainShown = [] {
    UI_Win* win = OpenScreen<UI_Win>(UIID::UI_Win);
    return !win || Pressable(win->m_Draw_Btn_Obj.get()) != nullptr;
  };
  co_await engine::waitUntil(plainShown);
  if (UI_Win* win = OpenScreen<UI_Win>(UIID::UI_Win)) {
    if (engine::Button* draw = Pressable(win->m_Draw_Btn_Obj.get())) {
      engine::log::info("play: won %d gold; claimed", win->goldNum);
      draw->click();
    }
  }
  startSequence(IPressStart());
}

void PlayFlow::OnFail() {
  if (waiting_) return;
  waiting_ = true;
  ++levelsEnded_;
  if (uiShowFail_) uiShowFail_();
  if (!pressButtons) {
    waiting_ = false;  // the player answers the fail screen
    return;
  }
  startSequence(IAfterFail());
}

engine::Sequence PlayFlow::IAfterFail() {
  co_await engine::waitSeconds(pauseBetweenLevels);
  waiting_ = false;
  if (LimitReached()) co_return;
  if (!OpenScreen<UI_Fail>(UIID::UI_Fail)) {
    // No fail screen in this scene: start the same stage again as its restart would.
    engine::log::info("play: lost; no fail screen is showing, so the same stage starts again");
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  } else {
    auto restartShown = [] {
      UI_Fail* fail = OpenScreen<UI_Fail>(UIID::UI_Fail);
      return !fail || Pressable(fail->m_Restart_Btn_Obj.get()) != nullptr;
    };
    co_await engine::waitUntil(restartShown);
    if (UI_Fail* fail = OpenScreen<UI_Fail>(UIID::UI_Fail)) {
      engine::log::info("play: lost; restart pressed");
      Pressable(fail->m_Restart_Btn_Obj.get())->click();
    }
  }
  startSequence(IPressStart());
}
