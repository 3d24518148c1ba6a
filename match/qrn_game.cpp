// The match controller: building the stage's mode and relaying start, win and fail.
#include "match/qrn_game.h"

#include "data/game_random.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "match/match_hooks.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_mode.h"
#include "match/stage_cache.h"

Qrn_Game* Qrn_Game::instance = nullptr;

void Qrn_Game::onCreate() { instance = this; }

void Qrn_Game::onDestroy() {
  if (instance == this) instance = nullptr;
}

StageCache* Qrn_Game::Cache() {
  UI_Config* config = UI_Config::instance;
  return config ? config->stageCache.get() : nullptr;
}

Qrn_Mode* Qrn_Game::GetMode() const {
  engine::Node* mode = modeObj.get();
  return mode ? mode->getComponent<Qrn_Mode>() : nullptr;
}

void Qrn_Game::Init() { OnCreateMode(); }

engine::Node* Qrn_Game::CreateModeObj(int32_t modeid) {
  const std::string path = "Prefabs/Mode/" + ModeName(modeid);
  // A mode this build has no template for yet is expected (the stage is
  // passed over); a template that is there but does not load is an error.
  if (!engine::Resources::shared().locate(path, {".json"})) {
    engine::log::warn("match: this build has no template %s for mode %d; the stage is not built", path.c_str(), modeid);
    return nullptr;
  }
  std::shared_ptr<const engine::Template> source = UI_Config::LoadObj(path);
  if (!source) {
    engine::log::error("match: the mode template %s does not load; the stage is not built", path.c_str());
    return nullptr;
  }
  engine::Node* anchor = Qrn_GameTra::instance ? Qrn_GameTra::instance->m_Mode_Tra.get() : nullptr;
  if (!anchor) engine::log::warn("match: no mode anchor; %s goes to the scene root", path.c_str());
  engine::Node* made = engine::instantiate(scene(), source.get(), anchor);
  if (made) made->setPosition(engine::Vec3::zero());
  return made;
}

void Qrn_Game::OnCreateMode() {
  if (isCurCreate) return;
  isCurCreate = true;
  isWinRelayed = false;
  StageCache* cache = Cache();
  if (!cache) {
    engine::log::error("match: the configuration service is not booted; the stage is not built");
    return;
  }
  cache->OnReset();
  const std::string wanted = ModeName(cache->modeid);

  if (engine::Node* old = modeObj.get(); old && old->name() != wanted) {
    if (Qrn_Mode* mode = old->getComponent<Qrn_Mode>()) mode->OnDestroyMode();
    // A mode must remove its own object; one that did not is removed here.
    if (!old->isMarkedForDestruction()) {
      engine::log::warn("match: mode object %s stayed after OnDestroyMode; destroying it", old->name().c_str());
      scene().destroy(old);
    }
    modeObj.reset();
  }
  if (!modeObj) {
    engine::Node* made = CreateModeObj(cache->modeid);
    if (!made) {
      isCurCreate = false;  // nothing was built, so the next Init tries again
      return;
    }
    made->setName(wanted);
    modeObj = made;
  }
  if (Qrn_Mode* mode = GetMode()) mode->Init();
  else engine::log::error("match: mode object %s has no Qrn_Mode component", wanted.c_str());
}

void Qrn_Game::OnStartGame() {
  gameState = GameState::Playing;
  isWinRelayed = false;
  MatchHooks::LevelStart(UserData::GetGameStage());
  if (Qrn_Mode* mode = GetMode()) mode->OnGame_Start();
  isCurCreate = false;
}

void Qrn_Game::PlayEndSound(const char* path) {
  if (UI_Config* config = UI_Config::instance) config->PlaySound(path, node(), 1.0f);
}

void Qrn_Game::OnGame_Win() {
  // A lost match stays lost, and a win reaches the mode once per match (the
  // final ball may report more than one way out).
  if (gameState == GameState::Fail) {
    engine::log::info("match: a win after the fail is ignored");
    return;
  }
  gameState = GameState::Win;
  if (isWinRelayed) return;
  isWinRelayed = true;
  PlayEndSound(kWinSound);
  if (Qrn_Mode* mode = GetMode()) mode->OnGame_Win();
}

void Qrn_Game::OnGame_Fail() {
  // Only a running match can be lost: the opponent arriving after the player
  // has finished, or a second arrival, changes nothing.
  if (gameState != GameState::Playing) return;
  gameState = GameState::Fail;
  PlayEndSound(kFailSound);
  MatchHooks::LevelFail(UserData::GetGameStage());
  MatchHooks::ShowInterstitial(StaticData::AD_GameFailVar);
  if (Qrn_Mode* mode = GetMode()) mode->OnGame_Fail();
}

void Qrn_Game::OnLanguageChanged() {
  if (gameState != GameState::Start || !isCurCreate) return;
  // A mode builds its level once until play starts, so a fresh mode object
  // is the way to draw the gates again.
  if (engine::Node* old = modeObj.get()) {
    if (Qrn_Mode* mode = old->getComponent<Qrn_Mode>()) mode->OnDestroyMode();
    if (!old->isMarkedForDestruction()) scene().destroy(old);
    modeObj.reset();
  }
  isCurCreate = false;
  OnCreateMode();
}

void Qrn_Game::OnGame_Restart() {
  isCurCreate = true;
  isWinRelayed = false;
  StageCache* cache = Cache();
  if (!cache) {
    engine::log::error("match: the configuration service is not booted; the stage is not rebuilt");
    return;
  }
  cache->OnReset_Data();
  if (!modeObj) {
    engine::Node* made = CreateModeObj(cache->modeid);
    if (!made) {
      isCurCreate = false;  // nothing was built, so the next Init tries again
      return;
    }
    modeObj = made;
  }
  if (Qrn_Mode* mode = GetMode()) mode->Init();
}

void Qrn_Game::OnShowAward(engine::Node* _awardImgObj, engine::Node* _awardTextObj, const AwardData& _data) {
  MatchHooks::ShowAward(_awardImgObj, _awardTextObj, _data);
}

void Qrn_Game::OnShowAward(engine::Component* _awardImg, engine::Component* _awardText, const AwardData& _data) {
  MatchHooks::ShowAward(_awardImg ? &_awardImg->node() : nullptr, _awardText ? &_awardText->node() : nullptr, _data);
}

void Qrn_Game::OnAddAwardAnim(const AwardData& data, engine::Vec3 startPos) { MatchHooks::AddAwardAnim(data, startPos); }

std::shared_ptr<const engine::Sprite> Qrn_Game::GetRandomCountrySprite() const {
  if (m_Country_Sprites.empty()) {
    engine::log::warn("match: m_Country_Sprites is empty; the opponent shows no flag");
    return nullptr;
  }
  int32_t i = GameRandom::Range(0, static_cast<int32_t>(m_Country_Sprites.size()));
  return m_Country_Sprites[static_cast<size_t>(i)];
}

engine::Node* Qrn_Game::GetAwardObj(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(awardObj_List.size())) return nullptr;
  return awardObj_List[static_cast<size_t>(index)].get();
}
