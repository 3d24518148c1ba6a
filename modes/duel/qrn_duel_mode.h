// The duel mode component shared by mode 1 and its twin mode 3: the tuning
// values, the build of both tracks (gates, track, finish, and the reward row
// on the player's side), and the timed win and fail sequences. Qrn_Mode_1 and
// Qrn_Mode_3 are this class with their own singleton; each piece of a family
// reaches its own mode through DuelModeOf(family); the mode lends its
// family's reward targets their glass, effect and speed (Qrn_AwardHost).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/content_records.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/material.h"
#include "match/qrn_award_host.h"
#include "match/qrn_mode.h"

namespace engine {
class Template;
}

class Qrn_DuelMode : public Qrn_Mode, public Qrn_AwardHost {
 public:
  explicit Qrn_DuelMode(int32_t family) : family(family) {}

  engine::Vec2 ballScope_X{-12, 12};  // final ball's world x range while steered
  engine::Vec2 ballScope_Y{0.5f, 11};
  engine::Vec3 camera_StartPos;
  engine::Vec3 camera_StartAngle;
  engine::Vec3 camera_GamePos;
  std::shared_ptr<const engine::Template> m_Player_Prefab;
  engine::Handle<engine::Node> playerObj;
  engine::Vec3 playerPos{0, 0, 0};
  std::shared_ptr<const engine::Template> m_Enemy_Prefab;
  engine::Handle<engine::Node> enemyObj;
  engine::Vec3 enemyPos{-8, 0, 8};  // left of and ahead of the player
  engine::Vec2 senceScope;
  std::shared_ptr<const engine::Template> m_StarPoint_Prefab;
  std::shared_ptr<const engine::Template> m_GameWin_Prefab;
  float gameWinLength = 5;
  float startLength = 14;  // run-up; half of it before the first gate
  std::shared_ptr<const engine::Template> m_Award_Prefab;
  std::vector<float> awardVars;    // multiplier per target, nearest first
  std::vector<float> awardScales;  // hit-zone size per target
  std::vector<std::shared_ptr<engine::Material>> awardMaterials;
  float ballAddSpeed = 5;
  std::shared_ptr<const engine::Template> m_Glass_Prefab;
  std::shared_ptr<const engine::Template> m_Effect_Prefab;
  std::vector<std::shared_ptr<const engine::Template>> m_Map_Prefabs;
  float mapTextureVar = 1;  // texture repeats per unit of track length
  std::vector<std::shared_ptr<const engine::Template>> m_Problem_Prefabs_0;
  std::vector<std::shared_ptr<const engine::Template>> m_Problem_Prefabs_1;
  std::vector<std::shared_ptr<const engine::Template>> m_Problem_Prefabs_2;
  std::vector<TrapData> dataList;

  void Init() override;
  void OnGame_Start() override;
  void OnGame_Win() override;
  void OnGame_Fail() override;
  void OnDestroyMode() override;

  void OnInit_Camera();
  void OnCreate_GameLevel_Player();
  void OnCreate_GameLevel_Enemy();

  // What the reward targets of this family borrow.
  std::shared_ptr<const engine::Template> GetGlassPrefab() const override { return m_Glass_Prefab; }
  std::shared_ptr<const engine::Template> GetEffectPrefab() const override { return m_Effect_Prefab; }
  float GetBallAddSpeed() const override { return ballAddSpeed; }

  int32_t Family() const { return family; }
  bool IsCurCreate() const { return isCurCreate; }
  engine::Node* PlayerMapObj() const { return playerMapObj.get(); }
  engine::Node* EnemyMapObj() const { return enemyMapObj.get(); }
  // The finish objects of the current level (player's, opponent's).
  engine::Node* PlayerGameWinObj() const { return playerGameWinObj.get(); }
  engine::Node* EnemyGameWinObj() const { return enemyGameWinObj.get(); }
  // The gates of the current level, in track order.
  const std::vector<engine::Handle<engine::Node>>& PlayerProblems() const { return playerProblems; }
  const std::vector<engine::Handle<engine::Node>>& EnemyProblems() const { return enemyProblems; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("ballScope_X", &Qrn_DuelMode::ballScope_X);
    t.field("ballScope_Y", &Qrn_DuelMode::ballScope_Y);
    t.field("camera_StartPos", &Qrn_DuelMode::camera_StartPos);
    t.field("camera_StartAngle", &Qrn_DuelMode::camera_StartAngle);
    t.field("camera_GamePos", &Qrn_DuelMode::camera_GamePos);
    t.field("m_Player_Prefab", &Qrn_DuelMode::m_Player_Prefab);
    t.field("playerPos", &Qrn_DuelMode::playerPos);
    t.field("m_Enemy_Prefab", &Qrn_DuelMode::m_Enemy_Prefab);
    t.field("enemyPos", &Qrn_DuelMode::enemyPos);
    t.field("senceScope", &Qrn_DuelMode::senceScope);
    t.field("m_StarPoint_Prefab", &Qrn_DuelMode::m_StarPoint_Prefab);
    t.field("m_GameWin_Prefab", &Qrn_DuelMode::m_GameWin_Prefab);
    t.field("gameWinLength", &Qrn_DuelMode::gameWinLength);
    t.field("startLength", &Qrn_DuelMode::startLength);
    t.field("m_Award_Prefab", &Qrn_DuelMode::m_Award_Prefab);
    t.field("awardVars", &Qrn_DuelMode::awardVars);
    t.field("awardScales", &Qrn_DuelMode::awardScales);
    t.field("awardMaterials", &Qrn_DuelMode::awardMaterials);
    t.field("ballAddSpeed", &Qrn_DuelMode::ballAddSpeed);
    t.field("m_Glass_Prefab", &Qrn_DuelMode::m_Glass_Prefab);
    t.field("m_Effect_Prefab", &Qrn_DuelMode::m_Effect_Prefab);
    t.field("m_Map_Prefabs", &Qrn_DuelMode::m_Map_Prefabs);
    t.field("mapTextureVar", &Qrn_DuelMode::mapTextureVar);
    t.field("m_Problem_Prefabs_0", &Qrn_DuelMode::m_Problem_Prefabs_0);
    t.field("m_Problem_Prefabs_1", &Qrn_DuelMode::m_Problem_Prefabs_1);
    t.field("m_Problem_Prefabs_2", &Qrn_DuelMode::m_Problem_Prefabs_2);
  }

 protected:
  void onCreate() override;
  void onDestroy() override;
  void onUpdate() override;
  // An open gate the player has walked through sinks into the ground: the
  // camera follows from behind and above, and a passed gate's frame and board
  // would otherwise hide the player's own character for seconds.
  void OnUpdate_LowerPassedGates();
  engine::Sequence IOnGame_Win();
  engine::Sequence IOnGame_Fail();
  // Once the final ball has reported, the camera would stay where the ball
  // left it: among the shards, looking past the row into the sky. It glides
  // back instead to frame the target the ball reached, the row beyond in line.
  void OnFrame_AwardRow();

 private:
  // Gates, track and finish of one side; returns the finish depth.
  float BuildTrack(engine::Vec3 origin, float finishY, engine::Handle<engine::Node>& mapObj,
                   engine::Handle<engine::Node>& gameWinObj, std::vector<engine::Handle<engine::Node>>& problems);
  void DrawQuestions();

  int32_t family;
  engine::Handle<engine::Node> playerStarPointObj, enemyStarPointObj;
  engine::Handle<engine::Node> playerMapObj, enemyMapObj;
  engine::Handle<engine::Node> playerGameWinObj, enemyGameWinObj;
  std::vector<engine::Handle<engine::Node>> playerProblems, enemyProblems;
  std::vector<engine::Handle<engine::Node>> loweredGates;
  int32_t mapID = 0;
  bool isCurCreate = false;
  LevelData levelData;
};

// The live mode component of a family (1 or 3), or nullptr.
Qrn_DuelMode* DuelModeOf(int32_t family);
