/*
 * Builds a duel level as two tracks and plays out its end. Init copies the level data, then builds
 * the player's side, the reward row and the opponent's side; OnGame_Start sets both characters
 * going and clears isCurCreate so that a later call can build again. Both sides go through
 * BuildTrack, which reads one shared dataList, so each draw of questions has to be built before
 * the next draw is made. During play onUpdate sinks passed gates, and a win or a fail starts a
 * timed sequence that ends in a call to MatchHooks.
 */
#include "modes/duel/qrn_duel_mode.h"

#include <algorithm>
#include <optional>

#include "data/content_text.h"
#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "match/match_hooks.h"
#include "match/award_row.h"
#include "match/qrn_award_var.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_enemy.h"
#include "match/level_piece.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_player.h"
#include "match/qrn_problem.h"
#include "match/stage_cache.h"
#include "modes/duel/qrn_mode_1.h"
#include "modes/duel/qrn_mode_3.h"

namespace {

constexpr float kAwardSpacing = 100;  // between reward targets along z
constexpr float kAwardHeight = 2;
constexpr float kEnemyFinishY = -0.5f;
// The row view: far enough behind the target reached for its whole frame
// (25 units wide) to fit a portrait view, a little above the pane's middle.
constexpr engine::Vec3 kRowViewOffset{0, 8, -40};
constexpr float kRowViewAimHeight = 5.5f;  // the pane's middle above the target's root

// Gives nullptr when the game, its camera or the rig component is absent. A rig that is not null
// therefore also proves that game was not null, which OnFrame_AwardRow relies on.
Qrn_CameraShare* RigOf(Qrn_Game* game) {
  if (!game) return nullptr;
  engine::Node* camera = game->m_Camera_Obj.get();
  return camera ? camera->getComponent<Qrn_CameraShare>() : nullptr;
}

using LevelPiece::Spawn;

}  // namespace

Qrn_DuelMode* DuelModeOf(int32_t family) {
  if (family == 3) return Qrn_Mode_3::instance;
  return Qrn_Mode_1::instance;
}

// The entry lasts as long as the component: onDestroy withdraws the same family and pointer, so
// that reward targets are not served by a destroyed mode.
void Qrn_DuelMode::onCreate() { Qrn_AwardHost::Register(family, this); }

void Qrn_DuelMode::onDestroy() { Qrn_AwardHost::Unregister(family, this); }

void Qrn_DuelMode::onUpdate() { OnUpdate_LowerPassedGates(); }

// Gates of both sides are measured against the player's z, so the opponent's gates sink as the
// player draws level, wherever the opponent is. An open gate at z 17 starts to sink once the
// player reaches 16.7; one still closed is tested again next frame.
void Qrn_DuelMode::OnUpdate_LowerPassedGates() {
  constexpr float kPassedBy = -0.3f;     // from the moment the character steps into the doorway
  constexpr float kSinkDepth = 7.0f;     // below the ground, crown included
  constexpr float kSinkSeconds = 0.35f;
  engine::Node* player = playerObj.get();
  if (!player) return;
  std::erase_if(loweredGates, [](const auto& h) { return !h.get(); });  // gone with their level
  const float z = player->position().z;
  for (auto* problems : {&playerProblems, &enemyProblems}) {
    for (const engine::Handle<engine::Node>& handle : *problems) {
      engine::Node* gate = handle.get();
      engine::Node* first = gate ? gate->child(0) : nullptr;
      Qrn_Problem* problem = first ? first->getComponent<Qrn_Problem>() : nullptr;
      if (!problem || !problem->IsOpen() || gate->position().z + kPassedBy > z) continue;
      // A gate stays in loweredGates for as long as it lives, even once it is switched off.
      // Without this test every frame would start another tween on it.
      if (std::any_of(loweredGates.begin(), loweredGates.end(), [&](const auto& h) { return h.get() == gate; })) continue;
      loweredGates.push_back(handle);
      // Beside the track there is no ground to hide a sunk gate: its posts
      // would stand on in the gap between the tracks. Down, it is put away.
      engine::tween::move(gate, gate->position() - engine::Vec3{0, kSinkDepth, 0}, kSinkSeconds)
          .ease(engine::Ease::InQuad)
          .onComplete([sunk = handle] {
            // The handle is looked up again because the gate may have been destroyed while the
            // tween was running.
            if (engine::Node* down = sunk.get()) down->setActive(false);
          });
    }
  }
}

void Qrn_DuelMode::Init() {
  OnInit_Camera();
  // levelData must be set before the build, since DrawQuestions takes the trap types and count
  // from it. Without a config or stage cache the previous levelData stays in use.
  if (UI_Config* config = UI_Config::instance; config && config->stageCache)
    levelData = config->stageCache->levelData;
  OnCreate_GameLevel_Player();
}

void Qrn_DuelMode::OnInit_Camera() {
  Qrn_Game* game = Qrn_Game::instance;
  engine::Node* camera = game ? game->m_Camera_Obj.get() : nullptr;
  if (!camera) return;
  camera->setPosition(camera_StartPos);
  camera->setEulerAngles(camera_StartAngle);
}

// The draw lands in dataList, which both sides share, so after a full build it reflects the later
// draw, made for the opponent.
void Qrn_DuelMode::DrawQuestions() {
  std::vector<std::string> types = ContentText::Split(levelData.trapTypes);
  UI_Config::GetTrapDataList(types, levelData.trapNum, dataList);
}

// Worked example with startLength 14, gameWinLength 5, origin z 0 and gates 20 and 30 long: A goes
// 14, 34, 64, so the gates are centred at 17 and 42 and fill 7 to 27 and 27 to 57. T is 78, the
// track is centred at 32 and covers -7 to 71, and the finish stands at 76.
float Qrn_DuelMode::BuildTrack(engine::Vec3 origin, float finishY, engine::Handle<engine::Node>& mapObj,
                               engine::Handle<engine::Node>& gameWinObj,
                               std::vector<engine::Handle<engine::Node>>& problems) {
  Qrn_GameTra* tra = Qrn_GameTra::instance;
  engine::Node* sceneTra = tra ? tra->m_Scene_Tra.get() : nullptr;
  engine::Node* problemTra = tra ? tra->m_Problem_Tra.get() : nullptr;
  const float S = startLength;
  problems.clear();

  // Gates end to end: gate i fills the stretch of its own length that begins
  // where gate i - 1 ends; gate 0 begins S/2 ahead of the start.
  float A = S;
  for (size_t i = 0; i < dataList.size(); ++i) {
    const TrapData& data = dataList[i];
    const float L = data.length;
    // A grows before the spawn is checked, so a gate that fails to spawn leaves its stretch empty
    // and later gates keep their places. In that case problems has fewer entries than dataList,
    // and their indices no longer match.
    A += L;
    auto prefab = Qrn_Problem::SelectPrefab(m_Problem_Prefabs_0, m_Problem_Prefabs_1, m_Problem_Prefabs_2,
                                            data.prefabType, static_cast<int32_t>(i));
    engine::Node* gate = Spawn(scene(), prefab, problemTra, "gate");
    if (!gate) continue;
    gate->setPosition({origin.x, origin.y, origin.z + A - L / 2 - S / 2});
    gate->setRotation(engine::Quat::identity());
    gate->setActive(true);
    problems.push_back(gate);
    engine::Node* first = gate->child(0);
    Qrn_Problem* problem = first ? first->getComponent<Qrn_Problem>() : nullptr;
    if (problem) problem->Init(data);
    else engine::log::warn("duel mode: gate template %s has no Qrn_Problem on its first child",
                           prefab ? prefab->path().c_str() : "?");
  }

  // The track runs from S/2 behind the start to S beyond the last gate.
  const float T = A + S;
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one.
  if (mapID >= 0 && static_cast<size_t>(mapID) < m_Map_Prefabs.size()) {
    if (engine::Node* map = Spawn(scene(), m_Map_Prefabs[mapID], sceneTra, "track")) {
      mapObj = map;
      map->setPosition({origin.x, 0, origin.z + T / 2 - S / 2});
      // Scaling z by T suits a template one unit long. The texture repeats grow with T as well, so
      // the pattern is not stretched on longer tracks.
      map->setLocalScale({1, 1, T});
      engine::Node* first = map->child(0);
      if (auto* renderer = first ? first->getComponent<engine::MeshRenderer>() : nullptr)
        renderer->material().textureScale = {1, T * mapTextureVar};
    }
  } else {
    engine::log::warn("duel mode: no track template at index %d", mapID);
  }

  const float Zw = gameWinLength + T + origin.z - S / 2;
  if (engine::Node* finish = Spawn(scene(), m_GameWin_Prefab, sceneTra, "finish", false)) {
    // The finish is put in place before it is activated, because touching it ends a character's
    // run.
    finish->setPosition({origin.x, finishY, Zw});
    finish->setActive(true);
    gameWinObj = finish;
  }
  return Zw;
}

// The flag makes a second call harmless: OnGame_Start calls this again after Init has already
// built the level.
void Qrn_DuelMode::OnCreate_GameLevel_Player() {
  if (isCurCreate) return;
  Qrn_Game* game = Qrn_Game::instance;
  StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr;
  if (game) game->awardObj_List.clear();
  if (cache) cache->SetAwardVar(1);
  Qrn_GameTra* tra = Qrn_GameTra::instance;
  // This runs before the parents are read and before anything is spawned under them.
  if (tra) tra->Init();
  engine::Node* sceneTra = tra ? tra->m_Scene_Tra.get() : nullptr;
  engine::Node* problemTra = tra ? tra->m_Problem_Tra.get() : nullptr;

  if (engine::Node* marker = Spawn(scene(), m_StarPoint_Prefab, sceneTra, "start marker", true, playerPos)) {
    playerStarPointObj = marker;
    marker->setPosition(playerPos);
  }
  if (engine::Node* player = Spawn(scene(), m_Player_Prefab, sceneTra, "player", true, playerPos)) {
    playerObj = player;
    player->setActive(true);
    player->setPosition(playerPos);
    player->setEulerAngles({0, 0, 0});
    if (auto* piece = player->getComponent<Qrn_Player>()) piece->Init();
  }

  if (Qrn_CameraShare* rig = RigOf(game)) {
    // The rig gets its target and positions before its Init, so that Init starts from this level's
    // values.
    rig->m_Target_Obj = playerObj;
    rig->type = 0;
    rig->cameraStartPos = camera_StartPos;
    rig->cameraStartRotate = camera_StartAngle;
    rig->cameraGamePos = camera_GamePos;
    rig->moveScope = {-15, 15};
    rig->Init();
  }

  DrawQuestions();
  const float Zw = BuildTrack(playerPos, 0, playerMapObj, playerGameWinObj, playerProblems);

  // The reward row stands behind the player's finish, centred on x = 0.
  std::vector<AwardRow::Entry> row = AwardRow::Build(awardVars, awardScales, awardMaterials);
  // With the finish at z 76 the targets stand at 176, 276, 376 and so on. The list is filled
  // nearest first, an order OnFrame_AwardRow depends on.
  float z = Zw;
  for (const AwardRow::Entry& entry : row) {
    z += kAwardSpacing;
    engine::Node* award = Spawn(scene(), m_Award_Prefab, problemTra, "reward target");
    // All entries use the same template, so the row ends at the first failure and the targets
    // already placed stay.
    if (!award) break;
    award->setPosition({0, kAwardHeight, z});
    if (auto* var = award->getComponent<Qrn_AwardVar>()) var->Init(entry.awardVar, entry.scale, entry.material, entry.isEnd);
    if (game) game->awardObj_List.push_back(award);
  }
  // An empty row sets this to nullptr, so no target of an earlier level is left behind.
  if (game) game->endAwardObj = game->awardObj_List.empty() ? nullptr : game->awardObj_List.back().get();

  OnCreate_GameLevel_Enemy();
  isCurCreate = true;
}

void Qrn_DuelMode::OnCreate_GameLevel_Enemy() {
  Qrn_GameTra* tra = Qrn_GameTra::instance;
  engine::Node* sceneTra = tra ? tra->m_Scene_Tra.get() : nullptr;
  if (engine::Node* marker = Spawn(scene(), m_StarPoint_Prefab, sceneTra, "start marker", true, enemyPos)) {
    enemyStarPointObj = marker;
    marker->setPosition(enemyPos);
  }
  if (engine::Node* enemy = Spawn(scene(), m_Enemy_Prefab, sceneTra, "opponent", true, enemyPos)) {
    enemyObj = enemy;
    enemy->setActive(true);
    enemy->setPosition(enemyPos);
    enemy->setEulerAngles({0, 0, 0});
    if (auto* piece = enemy->getComponent<Qrn_Enemy>()) piece->Init();
  }
  // A fresh draw: the opponent's questions are independent of the player's.
  DrawQuestions();
  // The finish depth is not needed here, as the reward row is measured from the player's finish
  // alone.
  BuildTrack(enemyPos, kEnemyFinishY, enemyMapObj, enemyGameWinObj, enemyProblems);
}

void Qrn_DuelMode::OnGame_Start() {
  if (engine::Node* player = playerObj.get()) {
    player->setActive(true);
    if (auto* piece = player->getComponent<Qrn_Player>()) piece->OnStartGame();
  }
  if (engine::Node* enemy = enemyObj.get()) {
    enemy->setActive(true);
    if (auto* piece = enemy->getComponent<Qrn_Enemy>()) piece->OnStartGame();
  }
  // After a normal Init this call returns at once. Clearing the flag next is what allows the
  // following level to be built.
  OnCreate_GameLevel_Player();
  isCurCreate = false;
}

void Qrn_DuelMode::OnGame_Win() { startSequence(IOnGame_Win()); }

void Qrn_DuelMode::OnGame_Fail() { startSequence(IOnGame_Fail()); }

// Components are looked up again after each wait, since nodes can be destroyed in between. The
// camera first loses its target and frames the reward row, then after one second jumps to the win
// viewpoint; the win screen follows half a second later.
engine::Sequence Qrn_DuelMode::IOnGame_Win() {
  if (engine::Node* player = playerObj.get())
    if (auto* piece = player->getComponent<Qrn_Player>()) piece->OnSilly();
  if (engine::Node* enemy = enemyObj.get())
    if (auto* piece = enemy->getComponent<Qrn_Enemy>()) piece->OnFail();
  if (Qrn_CameraShare* rig = RigOf(Qrn_Game::instance)) rig->m_Target_Obj = nullptr;
  OnFrame_AwardRow();

  co_await engine::waitSeconds(1.0f);

  if (Qrn_CameraShare* rig = RigOf(Qrn_Game::instance)) {
    // Any tween still moving the rig is stopped first, or it would pull the camera away from the
    // viewpoint set below.
    engine::tween::kill(&rig->node());
    // The player's seventh child is the win viewpoint.
    engine::Node* player = playerObj.get();
    if (engine::Node* view = player ? player->child(6) : nullptr)
      rig->node().setPositionAndRotation(view->position(), view->rotation());
    if (engine::Node* mount = rig->node().child(1)) {
      if (engine::Node* effect = Spawn(scene(), m_Effect_Prefab, mount, "effect")) {
        effect->setLocalPosition({0, 0, 0});
        effect->setActive(true);
      }
    }
  }

  co_await engine::waitSeconds(0.5f);
  MatchHooks::ShowWin();
}

void Qrn_DuelMode::OnFrame_AwardRow() {
  Qrn_Game* game = Qrn_Game::instance;
  Qrn_CameraShare* rig = RigOf(game);
  if (!rig) return;
  // The first target still whole stopped the ball; past them all, the last.
  engine::Node* reached = nullptr;
  // Targets already hit are passed over. If the first two of five are hit, the third is framed; if
  // all five are hit, reached ends on the fifth.
  for (const auto& handle : game->awardObj_List) {
    engine::Node* target = handle.get();
    if (!target) continue;
    reached = target;
    auto* var = target->getComponent<Qrn_AwardVar>();
    if (var && !var->isCollision) break;
  }
  if (!reached) return;
  // For a target at (0, 2, 176) the eye is at (0, 10, 136) and looks at (0, 7.5, 176), which is
  // about 3.6 degrees downward.
  engine::Vec3 eye = reached->position() + kRowViewOffset;
  engine::Vec3 aim = reached->position() + engine::Vec3{0, kRowViewAimHeight, 0};
  rig->SetCameraPosAndRot(eye, engine::Quat::lookRotation(aim - eye).eulerAngles());
}

// The mirror of the win sequence: the player plays the fail and the opponent the celebration, with
// the camera left as it is.
engine::Sequence Qrn_DuelMode::IOnGame_Fail() {
  if (engine::Node* player = playerObj.get())
    if (auto* piece = player->getComponent<Qrn_Player>()) piece->OnFail();
  if (engine::Node* enemy = enemyObj.get())
    if (auto* piece = enemy->getComponent<Qrn_Enemy>()) piece->OnSilly();
  co_await engine::waitSeconds(0.5f);
  MatchHooks::ShowFail();
}

// The characters and markers go first and the mode's own node last, because the loop still reads
// this component's handles.
void Qrn_DuelMode::OnDestroyMode() {
  for (engine::Handle<engine::Node>* h : {&playerObj, &playerStarPointObj, &enemyObj, &enemyStarPointObj})
    if (engine::Node* n = h->get()) scene().destroy(n);
  scene().destroy(&node());
}
