// A duel scene for the duel tests: the shipped content and templates, the
// match controller with its anchors and camera rig, physics, tweens and the
// pointer, and a level of mode 1 (or 3) built through the controller.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_components.h"
#include "data/game_random.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/anim/animator_system.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/store/settings_store.h"
#include "engine/text/text_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_components.h"
#include "match/match_components.h"
#include "ui/ui_components_game.h"
#include "match/match_hooks.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_problem.h"
#include "match/stage_cache.h"
#include "modes/duel/duel_components.h"
#include "modes/duel/qrn_duel_ball.h"
#include "modes/duel/qrn_duel_enemy.h"
#include "modes/duel/qrn_duel_mode.h"
#include "modes/duel/qrn_duel_player.h"

namespace duel_test {

// Gives each duel test a fresh scene that runs without a window. The constructor registers the
// components and adds physics, pointer, tween and animator systems; a test then calls Boot with
// one level, which loads the config, wires the anchors and camera and lets the controller build
// the mode. Until Boot has run, the pointers to the config, controller, mode and both duellists
// are null. After that a test starts play itself and moves time only through Step, StepSeconds or
// StepUntil, so results depend on frame counts and not on the clock.
inline std::filesystem::path AssetsRoot() { return std::filesystem::path(AA_SOURCE_DIR) / "assets"; }

inline void RegisterEverything() {
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerTextComponents();
  engine::registerUiComponents();
  engine::registerAnimModule();
  engine::registerAudioComponents();
  RegisterDataComponents();
  RegisterMatchComponents();
  RegisterUiComponents_Game();
  RegisterDuelComponents();
}

// `trapNum` is the number of gates on each track: 2 gives the player two and the opponent two, and
// 0 leaves a clear run to the finish.
inline LevelData DuelLevel(int32_t mode, int32_t trapNum, std::string types = "1") {
  LevelData d;
  d.mode = mode;
  d.level = 1;
  d.trapNum = trapNum;
  d.trapTypes = std::move(types);
  d.passAwardNum = "20";
  return d;
}

class DuelFixture : public ::testing::Test {
 protected:
  DuelFixture() {
    RegisterEverything();
    engine::Resources::setSharedRoot(AssetsRoot());
    GameRandom::Use(nullptr);
    engine::PhysicsWorld::install(scene);
    input = scene.addSystem<engine::InputSystem>();
    scene.addSystem<engine::TweenSystem>();
    scene.addSystem<engine::AnimatorSystem>();
  }
  // The hooks capture `this` and UserData points at the `store` member, so both are let go here,
  // before the members are destroyed and the next test starts.
  ~DuelFixture() override {
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }

  // Boots the content and the controller; the stage plays `level`.
  void Boot(const LevelData& level) {
    MatchHooks::Reset();
    MatchHooks::Get().showWin = [this] { ++showWin; };
    MatchHooks::Get().showFail = [this] { ++showFail; };
    // This is the same store a test may have bound and filled before Boot, which is how a saved
    // language or stage reaches the config and the controller.
    UserData::Bind(&store);
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
    // Replaces the loaded levels with the one under test. It has to come after the config has
    // loaded and before game->Init() builds the stage.
    UI_Config::levelConfigDic[4].levels = {level};

    engine::Node* root = scene.createNode("Game");
    tra = root->addComponent<Qrn_GameTra>();
    const char* anchors[] = {"SceneTra", "ProblemTra", "BallTra", "EffectTra", "ModeTra", "OtherTra"};
    engine::Handle<engine::Node>* slots[] = {&tra->m_Scene_Tra,  &tra->m_Problem_Tra, &tra->m_Ball_Tra,
                                             &tra->m_Effect_Tra, &tra->m_Mode_Tra,    &tra->m_Other_Tra};
    // Names and slots are paired by index, so a new anchor needs an entry at the same place in
    // both arrays and a higher loop bound.
    for (int i = 0; i < 6; ++i) *slots[i] = scene.createNode(anchors[i], root);
    engine::Node* camera = scene.createNode("Camera");
    scene.createNode("Mount0", camera);
    scene.createNode("Mount1", camera);
    rig = camera->addComponent<Qrn_CameraShare>();
    game = root->addComponent<Qrn_Game>();
    game->m_Camera_Obj = camera;
    game->Init();
    // The lookup goes through the shared base class, so modes 1 and 3 both land in `mode`.
    mode = game->modeObj ? game->modeObj->getComponent<Qrn_DuelMode>() : nullptr;
    ASSERT_NE(mode, nullptr);
    player = mode->playerObj ? mode->playerObj->getComponent<Qrn_DuelPlayer>() : nullptr;
    enemy = mode->enemyObj ? mode->enemyObj->getComponent<Qrn_DuelEnemy>() : nullptr;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
  }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) scene.step(dt);
  }
  // The added half rounds to the nearest frame: 1.4 s at 1/60 is 84 frames, even if the float
  // division falls slightly short.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
  // Steps until `done` holds or `seconds` of game time have passed; true when it held.
  template <class F>
  bool StepUntil(F done, float seconds, float dt = 1.0f / 60.0f) {
    // `done` is asked once before each step and once after the last, so a condition that already
    // holds costs no frame, and a predicate may count frames.
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
      if (done()) return true;
      scene.step(dt);
    }
    return done();
  }

  // The question component sits on the gate node's first child. An index past the end, a dead
  // handle or a childless gate gives null.
  Qrn_Problem* Gate(const std::vector<engine::Handle<engine::Node>>& gates, size_t i) const {
    engine::Node* g = i < gates.size() ? gates[i].get() : nullptr;
    engine::Node* first = g ? g->child(0) : nullptr;
    return first ? first->getComponent<Qrn_Problem>() : nullptr;
  }
  float StageAwardVar() const { return config->stageCache->awardVar; }

  engine::Scene scene{7};
  engine::InputSystem* input = nullptr;
  engine::SettingsStore store;
  UI_Config* config = nullptr;
  Qrn_GameTra* tra = nullptr;
  Qrn_CameraShare* rig = nullptr;
  Qrn_Game* game = nullptr;
  Qrn_DuelMode* mode = nullptr;
  Qrn_DuelPlayer* player = nullptr;
  Qrn_DuelEnemy* enemy = nullptr;
  // Counters, not flags, so a test also notices a screen shown twice.
  int showWin = 0;
  int showFail = 0;
};

}  // namespace duel_test
