// The runner mode: the award lists, the level build and the end sequences.
#include "modes/runner/qrn_mode_2.h"

#include <optional>

#include "data/content_text.h"
#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "match/match_hooks.h"
#include "match/qrn_camera_share.h"
#include "match/level_piece.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/stage_cache.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_problem.h"
#include "modes/runner/qrn_mode_2_seesaw.h"

namespace {

// Builds one level of the runner mode along the z axis and plays its end. Init sets the camera,
// copies the level data from the stage cache and lays out marker, runner, gates, track, finish and
// seesaw from one running length, so each piece's place depends on those before it. The runner and
// gate components then receive their data through their own Init calls. The game hooks forward
// start, win and fail to the runner, and the two end sequences wait before they show the result.
// Scene objects are held by handle and looked up again at each use.
Qrn_CameraShare* Rig() {
  Qrn_Game* game = Qrn_Game::instance;
  engine::Node* camera = game ? game->m_Camera_Obj.get() : nullptr;
  return camera ? camera->getComponent<Qrn_CameraShare>() : nullptr;
}

// Null without a UI_Config instance or a stage cache, so callers test the result.
StageCache* RunnerStageCache() { return UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr; }

using LevelPiece::Spawn;

}  // namespace

void Qrn_Mode_2::onCreate() {
  instance = this;
  BuildAwardLists();
}

void Qrn_Mode_2::onDestroy() {
  // Clears the pointer only when it is still this object's, so destroying an old mode after a new
  // one has been created leaves the new one registered.
  if (instance == this) instance = nullptr;
}

void Qrn_Mode_2::BuildAwardLists() {
  awardVarList.clear();
  awardSpeedList.clear();
  awardColorList.clear();
  if (awardColors.size() < 2) {
    engine::log::warn("runner mode: awardColors needs two colours, has %zu; the awards are white",
                      awardColors.size());
  }
  // A missing second colour falls back to the first, which gives one flat colour; with no colours
  // both are white.
  engine::Rgba c0 = awardColors.size() > 0 ? awardColors[0] : engine::Rgba::white();
  engine::Rgba c1 = awardColors.size() > 1 ? awardColors[1] : c0;
  const float n = static_cast<float>(awardSum);
  for (int32_t i = 0; i < awardSum; ++i) {
    const float k = static_cast<float>(i);
    // With the default tuning the ten multipliers run 1, 1.5 up to 5.5 and the ten speed
    // thresholds 20, 25 up to 65. Entry i of the three lists describes the same award. An awardSum
    // of 0 leaves them empty.
    awardVarList.push_back(awardStartVar + awardAddVar * k);
    awardSpeedList.push_back(awardStartSpeed + awardSpeedVar * k);
    // The ramp stops one step short of the second colour.
    awardColorList.push_back(engine::Rgba{c0.r + (c1.r - c0.r) / n * k, c0.g + (c1.g - c0.g) / n * k,
                                          c0.b + (c1.b - c0.b) / n * k, 1});
  }
}

void Qrn_Mode_2::Init() {
  if (Qrn_Game* game = Qrn_Game::instance) game->gameState = GameState::Start;
  OnInit_Camera();
  // Must precede the level build, which reads the trap types and trap count from this copy.
  // Without a cache the values already held stay in use.
  if (StageCache* cache = RunnerStageCache()) levelData = cache->levelData;
  OnCreate_GameLevel_Player();
}

void Qrn_Mode_2::OnInit_Camera() {
  Qrn_Game* game = Qrn_Game::instance;
  if (engine::Node* camera = game ? game->m_Camera_Obj.get() : nullptr) {
    camera->setPosition(camera_StartPos);
    camera->setEulerAngles(camera_StartAngle);
  }
  // The camera stays on the track's centre line while it follows the runner.
  if (Qrn_CameraShare* rig = Rig()) rig->moveScope = {0, 0};
}

std::shared_ptr<const engine::Template> Qrn_Mode_2::SelectProblemPrefab(int32_t prefabType) const {
  // Type 3 gives 1, type 4 gives 2, anything else 0. If the list holds only one template, type 4
  // asks for index 2, logs a warning and gets template 0.
  size_t index = prefabType == 3 ? 1 : prefabType == 4 ? 2 : 0;
  if (index < m_Problem_Prefabs.size() && m_Problem_Prefabs[index]) return m_Problem_Prefabs[index];
  if (!m_Problem_Prefabs.empty() && m_Problem_Prefabs[0]) {
    engine::log::warn("runner mode: no gate template %zu for prefabType %d; the first one instead", index,
                      prefabType);
    return m_Problem_Prefabs[0];
  }
  return nullptr;
}

Qrn_Mode_2_Player* Qrn_Mode_2::Player() const {
  engine::Node* player = playerObj.get();
  return player ? player->getComponent<Qrn_Mode_2_Player>() : nullptr;
}

void Qrn_Mode_2::OnCreate_GameLevel_Player() {
  // A second call does nothing until OnGame_Start clears the flag, so a level waiting to start is
  // not built twice.
  if (isCurCreate) return;
  isCurCreate = true;
  Qrn_Game* game = Qrn_Game::instance;
  Qrn_GameTra* tra = Qrn_GameTra::instance;
  if (tra) tra->Init();
  if (game) game->awardObj_List.clear();
  // Puts the award back to 1 before the run, so a value from an earlier level does not carry over.
  if (StageCache* cache = RunnerStageCache()) cache->SetAwardVar(1);
  engine::Node* sceneTra = tra ? tra->m_Scene_Tra.get() : nullptr;
  engine::Node* problemTra = tra ? tra->m_Problem_Tra.get() : nullptr;

  if (engine::Node* marker = Spawn(scene(), m_StarPoint_Prefab, sceneTra, "start marker", true, playerPos)) {
    playerStarPointObj = marker;
    marker->setPosition(playerPos);
  }
  // Cleared first so that a failed spawn leaves no handle to an earlier runner; the track, finish
  // and seesaw handles below are treated the same way.
  playerObj = nullptr;
  if (engine::Node* player = Spawn(scene(), m_Player_Prefab, sceneTra, "runner", true, playerPos)) {
    playerObj = player;
    player->setActive(true);
    player->setPosition(playerPos);
    player->setEulerAngles({0, 0, 0});
    if (Qrn_Mode_2_Player* runner = player->getComponent<Qrn_Mode_2_Player>()) runner->Init();
    else engine::log::error("runner mode: the runner template has no Qrn_Mode_2_Player");
  }

  if (Qrn_CameraShare* rig = Rig()) {
    // Needs the new playerObj, so this block follows the runner's spawn, and the rig's Init comes
    // after all its fields are set.
    rig->m_Target_Obj = playerObj;
    rig->type = 0;
    rig->cameraStartPos = camera_StartPos;
    rig->cameraStartRotate = camera_StartAngle;
    rig->cameraGamePos = camera_GamePos;
    rig->Init();
  }

  std::vector<std::string> types = ContentText::Split(levelData.trapTypes);
  UI_Config::GetTrapDataList(types, levelData.trapNum, dataList);

  // Gates end to end: gate i fills the stretch of its own length that begins
  // where gate i - 1 ends; gate 0 begins S/2 ahead of the start.
  const float S = startLength;
  // A is the running length measured from S/2 behind the start, S included. With S = 14 and two
  // gates of length 20 it goes 14, 34, 54.
  float A = S;
  problems.clear();
  for (size_t i = 0; i < dataList.size(); ++i) {
    const TrapData& data = dataList[i];
    const float L = data.length;
    // Added before the spawn, so a gate that cannot be made still takes up its stretch and the
    // later gates keep their places. In that case positions in problems no longer match those in
    // dataList.
    A += L;
    auto prefab = SelectProblemPrefab(data.prefabType);
    engine::Node* gate = Spawn(scene(), prefab, problemTra, "gate");
    if (!gate) continue;
    // Steps back half a gate to its centre and S/2 to the start. In the example gate 0 is centred
    // at 34 - 10 - 7 = 17 and covers 7 to 27, and gate 1 is centred at 37 and covers 27 to 47, all
    // relative to playerPos.z.
    gate->setPosition({playerPos.x, playerPos.y, playerPos.z + A - L / 2 - S / 2});
    gate->setRotation(engine::Quat::identity());
    gate->setActive(true);
    problems.push_back(gate);
    // The gate logic sits on the template's first child, not on its root. It is given the index in
    // dataList.
    engine::Node* first = gate->child(0);
    if (auto* problem = first ? first->getComponent<Qrn_Mode_2_Problem>() : nullptr)
      problem->Init(static_cast<int32_t>(i), data);
    else
      engine::log::warn("runner mode: gate template %s has no Qrn_Mode_2_Problem on its first child",
                        prefab->path().c_str());
  }

  // The track runs from S/2 behind the start to S beyond the last gate.
  const float T = A + S;
  mapObj = nullptr;
  if (mapID >= 0 && static_cast<size_t>(mapID) < m_Map_Prefabs.size()) {
    if (engine::Node* map = Spawn(scene(), m_Map_Prefabs[static_cast<size_t>(mapID)], sceneTra, "track")) {
      mapObj = map;
      // In the example T is 68 and the centre is 34 - 7 = 27, so a template one unit long and
      // centred on its origin covers -7 to 61.
      map->setPosition({playerPos.x, 0, playerPos.z + T / 2 - S / 2});
      map->setLocalScale({1, 1, T});
      engine::Node* surface = map->child(0);
      // The scale stretches the surface T times along z, so the repeat count grows with T to keep
      // the pattern the same size on short and long levels.
      if (auto* renderer = surface ? surface->getComponent<engine::MeshRenderer>() : nullptr)
        renderer->material().textureScale = {1, T * mapTextureVar};
    }
  } else {
    engine::log::warn("runner mode: no track template at index %d", mapID);
  }

  // The finish stands gameWinLength past the track's end: 61 + 5 = 66 in the example.
  const float Zw = playerPos.z + T - S / 2 + gameWinLength;
  gameWinObj = nullptr;
  if (engine::Node* finish = Spawn(scene(), m_GameWin_Prefab, sceneTra, "finish", false)) {
    finish->setPosition({playerPos.x, 0, Zw});
    finish->setActive(true);
    gameWinObj = finish;
  }

  seesawObj = nullptr;
  // The offset counts from the finish, which stands at height 0, so seesawPos.y is used as it is
  // and playerPos.y plays no part.
  const engine::Vec3 at{playerPos.x + seesawPos.x, seesawPos.y, Zw + seesawPos.z};
  if (engine::Node* seesaw = Spawn(scene(), m_Seesaw_Prefab, sceneTra, "seesaw", true, at)) {
    seesawObj = seesaw;
    seesaw->setPosition(at);
    seesaw->setActive(true);
    if (auto* piece = seesaw->getComponent<Qrn_Mode_2_Seesaw>()) piece->Init();
    else engine::log::error("runner mode: the seesaw template has no Qrn_Mode_2_Seesaw");
  }
}

void Qrn_Mode_2::OnGame_Start() {
  // Lets the next OnCreate_GameLevel_Player call build again.
  isCurCreate = false;
  if (Qrn_Mode_2_Player* runner = Player()) runner->OnGame_Start();
}

void Qrn_Mode_2::OnGame_Win() { startSequence(IOnGame_Win()); }

void Qrn_Mode_2::OnGame_Fail() { startSequence(IOnGame_Fail()); }

engine::Sequence Qrn_Mode_2::IOnGame_Win() {
  if (Qrn_Mode_2_Player* runner = Player()) runner->OnSilly();
  // The camera loses its target at once and gets the win view only after the wait below.
  if (Qrn_CameraShare* rig = Rig()) rig->OnSetTargetObj(nullptr, 0);

  co_await engine::waitSeconds(1.0f);

  // Rig and runner are looked up afresh, because either may have gone during the wait.
  if (Qrn_CameraShare* rig = Rig()) {
    // The runner's fifth child is the win viewpoint.
    engine::Node* player = playerObj.get();
    if (engine::Node* view = player ? player->child(4) : nullptr)
      rig->OnSetTargetObj(nullptr, view->position(), view->eulerAngles());
    // The effect hangs on the rig's second child at local zero, so it moves with the camera rig.
    if (engine::Node* mount = rig->node().child(1)) {
      if (engine::Node* effect = Spawn(scene(), m_Effect_Prefab, mount, "win effect")) {
        effect->setLocalPosition({0, 0, 0});
        effect->setActive(true);
      }
    }
  }

  // The win screen therefore comes 1.5 seconds after the win, and the fail screen below after 0.5.
  co_await engine::waitSeconds(0.5f);
  MatchHooks::ShowWin();
}

engine::Sequence Qrn_Mode_2::IOnGame_Fail() {
  if (Qrn_Mode_2_Player* runner = Player()) runner->OnFail();
  co_await engine::waitSeconds(0.5f);
  MatchHooks::ShowFail();
}

void Qrn_Mode_2::OnDestroyMode() {
  for (engine::Handle<engine::Node>* h : {&playerObj, &playerStarPointObj})
    if (engine::Node* n = h->get()) scene().destroy(n);
  // The mode's own node goes last, since the loop above still uses this component's handles and
  // scene.
  scene().destroy(&node());
}
