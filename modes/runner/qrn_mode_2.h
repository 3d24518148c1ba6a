// The mode component of game mode 2, the runner: the tuning values every
// runner piece copies, the build of a level along one straight track (start,
// runner, gates end to end, track, finish, seesaw with its award column), and
// the timed win and fail sequences. The award lists are built once, when the
// component is created, from the values the template gave it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/content_records.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/material.h"
#include "match/qrn_mode.h"

namespace engine {
class Template;
}
class Qrn_Mode_2_Player;

class Qrn_Mode_2 final : public Qrn_Mode {
 public:
  static inline Qrn_Mode_2* instance = nullptr;

  engine::Vec3 camera_StartPos;
  engine::Vec3 camera_StartAngle;
  engine::Vec3 camera_GamePos;
  std::shared_ptr<const engine::Template> m_Player_Prefab;
  engine::Handle<engine::Node> playerObj;
  engine::Vec3 playerPos{0, 0, 0};  // start of the runner and origin of the layout
  std::shared_ptr<const engine::Template> m_StarPoint_Prefab;
  engine::Handle<engine::Node> playerStarPointObj;
  std::shared_ptr<const engine::Template> m_GameWin_Prefab;
  float gameWinLength = 5;
  float startLength = 14;  // run-up; half of it before the first gate
  std::shared_ptr<const engine::Template> m_Seesaw_Prefab;
  engine::Vec3 seesawPos;  // from the finish object
  engine::Handle<engine::Node> seesawObj;
  std::vector<std::shared_ptr<const engine::Template>> m_Map_Prefabs;
  float mapTextureVar = 1;  // texture repeats per unit of track length
  engine::Handle<engine::Node> mapObj;
  std::shared_ptr<const engine::Template> m_Award_Prefab;
  int32_t awardSum = 10;
  float awardStartVar = 1;
  float awardAddVar = 0.5f;
  float awardStartSpeed = 20;
  float awardSpeedVar = 5;
  engine::Vec3 awardStartPos;
  float awardInterval = 15;
  std::vector<engine::Rgba> awardColors;  // [0] lowest award, [1] approached at the top
  std::shared_ptr<engine::Material> awardMaterial;
  std::vector<float> awardVarList;
  std::vector<float> awardSpeedList;
  std::vector<engine::Rgba> awardColorList;
  float playerSubSpeed = 0.5f;
  std::shared_ptr<const engine::Template> m_Glass_Prefab;
  std::shared_ptr<const engine::Template> m_Effect_Prefab;
  // [1] for prefabType 3, [2] for prefabType 4, [0] for every other value.
  std::vector<std::shared_ptr<const engine::Template>> m_Problem_Prefabs;
  std::vector<TrapData> dataList;
  float moveSpeedZ = 3;
  float moveSpeedX = 3;
  float launchSpeedVar = 4;
  float launchStartSpeed = 20;
  float launchSpeedG = 1;
  float launchSpeed = 4;
  float ui_subSpeedVar = 0.1f;
  float ui_addSpeedVar = 1;
  float ui_maxSpeed = 20;
  float ui_clickTime = 10;

  void Init() override;
  void OnGame_Start() override;
  void OnGame_Win() override;
  void OnGame_Fail() override;
  void OnDestroyMode() override;

  void OnInit_Camera();
  void OnCreate_GameLevel_Player();

  // The gate template for a question's prefabType; nullptr (logged) when the
  // template gives none.
  std::shared_ptr<const engine::Template> SelectProblemPrefab(int32_t prefabType) const;
  // The runner of the current level, or nullptr.
  Qrn_Mode_2_Player* Player() const;
  bool IsCurCreate() const { return isCurCreate; }
  engine::Node* GameWinObj() const { return gameWinObj.get(); }
  // The gates of the current level, in track order.
  const std::vector<engine::Handle<engine::Node>>& Problems() const { return problems; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("camera_StartPos", &Qrn_Mode_2::camera_StartPos);
    t.field("camera_StartAngle", &Qrn_Mode_2::camera_StartAngle);
    t.field("camera_GamePos", &Qrn_Mode_2::camera_GamePos);
    t.field("m_Player_Prefab", &Qrn_Mode_2::m_Player_Prefab);
    t.field("playerPos", &Qrn_Mode_2::playerPos);
    t.field("m_StarPoint_Prefab", &Qrn_Mode_2::m_StarPoint_Prefab);
    t.field("m_GameWin_Prefab", &Qrn_Mode_2::m_GameWin_Prefab);
    t.field("gameWinLength", &Qrn_Mode_2::gameWinLength);
    t.field("startLength", &Qrn_Mode_2::startLength);
    t.field("m_Seesaw_Prefab", &Qrn_Mode_2::m_Seesaw_Prefab);
    t.field("seesawPos", &Qrn_Mode_2::seesawPos);
    t.field("m_Map_Prefabs", &Qrn_Mode_2::m_Map_Prefabs);
    t.field("mapTextureVar", &Qrn_Mode_2::mapTextureVar);
    t.field("m_Award_Prefab", &Qrn_Mode_2::m_Award_Prefab);
    t.field("awardSum", &Qrn_Mode_2::awardSum);
    t.field("awardStartVar", &Qrn_Mode_2::awardStartVar);
    t.field("awardAddVar", &Qrn_Mode_2::awardAddVar);
    t.field("awardStartSpeed", &Qrn_Mode_2::awardStartSpeed);
    t.field("awardSpeedVar", &Qrn_Mode_2::awardSpeedVar);
    t.field("awardStartPos", &Qrn_Mode_2::awardStartPos);
    t.field("awardInterval", &Qrn_Mode_2::awardInterval);
    t.field("awardColors", &Qrn_Mode_2::awardColors);
    t.field("awardMaterial", &Qrn_Mode_2::awardMaterial);
    t.field("playerSubSpeed", &Qrn_Mode_2::playerSubSpeed);
    t.field("m_Glass_Prefab", &Qrn_Mode_2::m_Glass_Prefab);
    t.field("m_Effect_Prefab", &Qrn_Mode_2::m_Effect_Prefab);
    t.field("m_Problem_Prefabs", &Qrn_Mode_2::m_Problem_Prefabs);
    t.field("moveSpeedZ", &Qrn_Mode_2::moveSpeedZ);
    t.field("moveSpeedX", &Qrn_Mode_2::moveSpeedX);
    t.field("launchSpeedVar", &Qrn_Mode_2::launchSpeedVar);
    t.field("launchStartSpeed", &Qrn_Mode_2::launchStartSpeed);
    t.field("launchSpeedG", &Qrn_Mode_2::launchSpeedG);
    t.field("launchSpeed", &Qrn_Mode_2::launchSpeed);
    t.field("ui_subSpeedVar", &Qrn_Mode_2::ui_subSpeedVar);
    t.field("ui_addSpeedVar", &Qrn_Mode_2::ui_addSpeedVar);
    t.field("ui_maxSpeed", &Qrn_Mode_2::ui_maxSpeed);
    t.field("ui_clickTime", &Qrn_Mode_2::ui_clickTime);
  }

  // Builds the three award lists from the current values.
  void BuildAwardLists();

 protected:
  void onCreate() override;
  void onDestroy() override;
  engine::Sequence IOnGame_Win();
  engine::Sequence IOnGame_Fail();

 private:
  int32_t mapID = 0;  // nothing picks another track template
  bool isCurCreate = false;
  LevelData levelData;
  engine::Handle<engine::Node> gameWinObj;
  std::vector<engine::Handle<engine::Node>> problems;
};
