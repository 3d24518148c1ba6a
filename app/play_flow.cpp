#include "app/play_flow.h"

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "match/stage_cache.h"
#include "ui/ui_manager.h"

void PlayFlow::onStart() {
  if (driveLevels) {
    MatchHooks& hooks = MatchHooks::Get();
    hooks.showWin = [this] { OnWin(); };
    hooks.showFail = [this] { OnFail(); };
  }
  startSequence(IStart());
}

void PlayFlow::onDestroy() {
  if (!driveLevels) return;
  MatchHooks::Get().showWin = nullptr;
  MatchHooks::Get().showFail = nullptr;
}

engine::Sequence PlayFlow::IStart() {
  // The panel manager opens the loading screen once the data has booted.
  auto loadingOpen = [] {
    engine::Node* loading = UIManager::GetUi(UI_Config::UIID::UI_Loading);
    return !UIManager::instance || (loading && loading->activeSelf());
  };
  co_await engine::waitUntil(loadingOpen);
  co_await engine::nextFrame();
  PutScreensAside();
  if (driveLevels) StartStage();
}

void PlayFlow::PutScreensAside() {
  if (!UIManager::instance) return;
  engine::log::info("play: the main screen is not built yet; its start button's calls start the stage");
  UIManager::CloseAllUI();
}

void PlayFlow::StartStage() {
  Qrn_Game* game = Qrn_Game::instance;
  if (!game || !UI_Config::instance || !UI_Config::instance->stageCache) {
    engine::log::error("play: the game scene has no match controller or configuration service");
    return;
  }
  // A stage of a mode this build has no template for is passed over, never
  // stuck on. A template that is there but broken stops here instead: passing
  // over every stage of a mode would throw the player's progress away.
  for (int attempt = 0; attempt < 8; ++attempt) {
    game->Init();
    if (game->GetMode()) break;
    StageCache& cache = *UI_Config::instance->stageCache;
    std::string path = "Prefabs/Mode/" + Qrn_Game::ModeName(cache.modeid);
    if (engine::Resources::shared().locate(path, {".json"})) {
      engine::log::error("play: stage %d cannot be built: %s is broken (see above); stopping here", cache.stageid,
                         path.c_str());
      return;
    }
    engine::log::warn("play: stage %d plays mode %d, which has no template yet; skipping to the next stage",
                      cache.stageid, cache.modeid);
    cache.OnGame_Win();
  }
  if (!game->GetMode()) return;
  engine::log::info("play: stage %d (mode %d) starts, as the main screen's start button will start it",
                    UserData::GetGameStage(), UI_Config::instance->stageCache->modeid);
  game->OnStartGame();
}

void PlayFlow::OnWin() {
  if (waiting_) return;
  waiting_ = true;
  startSequence(INextStage(true));
}

void PlayFlow::OnFail() {
  if (waiting_) return;
  waiting_ = true;
  startSequence(INextStage(false));
}

engine::Sequence PlayFlow::INextStage(bool won) {
  co_await engine::waitSeconds(pauseBetweenLevels);
  waiting_ = false;
  ++levelsEnded_;
  if (won) {
    engine::log::info("play: won; the win screen is not built yet, so the stage is recorded as its payout will record it");
    UI_Config::instance->stageCache->OnGame_Win();
  } else {
    engine::log::info("play: lost; the fail screen is not built yet, so the same stage starts again");
  }
  if (levelLimit > 0 && levelsEnded_ >= levelLimit) co_return;
  StartStage();
}
