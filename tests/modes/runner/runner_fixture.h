// A runner scene for the runner tests: the shipped content and templates, the
// match controller with its anchors and camera rig, physics, tweens, the
// pointer and a UI canvas holding the runner's overlay, and a level of mode 2
// built through the controller.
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
#include "engine/anim/animator_system.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/store/settings_store.h"
#include "engine/text/text_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "match/match_components.h"
#include "match/match_hooks.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/stage_cache.h"
#include "modes/duel/duel_components.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_option.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_player_ball.h"
#include "modes/runner/qrn_mode_2_problem.h"
#include "modes/runner/qrn_mode_2_seesaw.h"
#include "modes/runner/qrn_mode_2_ui_play.h"
#include "modes/runner/runner_components.h"
#include "ui/ui_components_game.h"

namespace runner_test {

// AA_SOURCE_DIR has to be a string literal defined by the build, so the tests find the shipped
// assets whatever directory they are started from.
inline std::filesystem::path AssetsRoot() { return std::filesystem::path(AA_SOURCE_DIR) / "assets"; }

// Runs once for each fixture, so it is repeated when several tests share a process, and each
// registration has to tolerate that.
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
  RegisterRunnerComponents();
}

// Describes a level with trapNum gates whose questions come from the types listed in `types`,
// separated by slashes as in "2/7". It is always mode 2, level 1; a test that needs another stage
// or mode changes the returned copy.
inline LevelData RunnerLevel(int32_t trapNum, std::string types = "1") {
  LevelData d;
  d.mode = 2;
  d.level = 1;
  d.trapNum = trapNum;
  d.trapTypes = std::move(types);
  d.passAwardNum = "20";
  return d;
}

// Construction only prepares the scene and its systems; the pointers below stay null until a test
// calls Boot. Tests set extraTraps before Boot, because the level is built inside it.
class RunnerFixture : public ::testing::Test {
 protected:
  RunnerFixture() {
    // Component types and the asset root come first, since the content and the templates that Boot
    // loads depend on both.
    RegisterEverything();
    engine::Resources::setSharedRoot(AssetsRoot());
    GameRandom::Use(nullptr);
    engine::PhysicsWorld::install(scene);
    input = scene.addSystem<engine::InputSystem>();
    scene.addSystem<engine::TweenSystem>();
    scene.addSystem<engine::AnimatorSystem>();
    scene.addSystem<engine::UiSystem>();
  }
  // The hooks capture this fixture and UserData points at its store, both of them reached through
  // global state. They are released here, before the members are destroyed, so nothing global
  // refers to a fixture that is gone.
  ~RunnerFixture() override {
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }

  // Boots the content and the controller; the stage plays `level`. `overlay`:
  // the speed gauge is made, as the in-play screen makes it.
  void Boot(const LevelData& level, bool overlay = true) {
    // A test may assign its own hook after Boot, as the flight tests do; the matching counter then
    // stops moving.
    MatchHooks::Reset();
    MatchHooks::Get().showWin = [this] { ++showWin; };
    MatchHooks::Get().showFail = [this] { ++showFail; };
    UserData::Bind(&store);
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
    // The single level goes in only after the shipped content has loaded, and before game->Init()
    // below builds from it. The extra questions follow the same order, so a level can draw them by
    // their type.
    UI_Config::levelConfigDic[4].levels = {level};
    for (const TrapData& trap : extraTraps) UI_Config::trapConfig.traps.push_back(trap);

    engine::Node* root = scene.createNode("Game");
    tra = root->addComponent<Qrn_GameTra>();
    // The two arrays are read in parallel: name i labels the node stored in slot i. Adding or
    // moving an anchor means changing both arrays and the count in the loop.
    const char* anchors[] = {"SceneTra", "ProblemTra", "BallTra", "EffectTra", "ModeTra", "OtherTra"};
    engine::Handle<engine::Node>* slots[] = {&tra->m_Scene_Tra,  &tra->m_Problem_Tra, &tra->m_Ball_Tra,
                                             &tra->m_Effect_Tra, &tra->m_Mode_Tra,    &tra->m_Other_Tra};
    for (int i = 0; i < 6; ++i) *slots[i] = scene.createNode(anchors[i], root);
    engine::Node* camera = scene.createNode("Camera");
    scene.createNode("Mount0", camera);
    scene.createNode("Mount1", camera);
    rig = camera->addComponent<Qrn_CameraShare>();
    game = root->addComponent<Qrn_Game>();
    game->m_Camera_Obj = camera;
    // Init creates the mode object and the level, so the anchors and the camera have to be in
    // place before it. A level of another mode would leave `mode` null and stop Boot at the
    // assertion.
    game->Init();
    mode = game->modeObj ? game->modeObj->getComponent<Qrn_Mode_2>() : nullptr;
    ASSERT_NE(mode, nullptr);
    player = mode->Player();
    ASSERT_NE(player, nullptr);

    // Without the overlay `gauge` stays null, so tests that touch the gauge must keep the default.
    if (overlay) {
      engine::Node* canvas = scene.createNode("Canvas");
      canvas->addComponent<engine::RectTransform>();
      canvas->addComponent<engine::Canvas>();
      auto ui = engine::loadTemplate("Prefabs/ModeUI/ModeUI_2");
      ASSERT_NE(ui, nullptr);
      overlayObj = engine::instantiate(scene, ui.get(), canvas);
      gauge = overlayObj->getComponent<Qrn_Mode_2_UIPlay>();
      ASSERT_NE(gauge, nullptr);
    }
  }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) scene.step(dt);
  }
  // Rounds to the nearest whole frame instead of cutting off, so a quotient just under a whole
  // number loses no frame. At 60 frames a second 0.52 seconds is 31.2 frames and runs 31.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
  template <class F>
  bool StepUntil(F done, float seconds, float dt = 1.0f / 60.0f) {
    // The condition is tested before each step, so one that already holds costs no frame, and the
    // scene stops on the frame where it first became true. The test after the loop covers the last
    // step.
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
      if (done()) return true;
      scene.step(dt);
    }
    return done();
  }

  // The gate component sits on the first child of the gate's root node, not on the root itself. An
  // index past the last gate or an empty handle gives null.
  Qrn_Mode_2_Problem* Gate(size_t i) const {
    engine::Node* g = i < mode->Problems().size() ? mode->Problems()[i].get() : nullptr;
    engine::Node* first = g ? g->child(0) : nullptr;
    return first ? first->getComponent<Qrn_Mode_2_Problem>() : nullptr;
  }
  // The option slot of gate `gate` that is (or is not) an answer.
  engine::Node* OptionOf(size_t gate, bool answer) const {
    Qrn_Mode_2_Problem* problem = Gate(gate);
    engine::Node* holder = problem ? problem->m_OptionTra_Obj.get() : nullptr;
    if (!holder) return nullptr;
    for (const auto& slot : holder->children()) {
      auto* option = slot->getComponent<Qrn_Mode_2_Option>();
      // Slots a question doesn't use are inactive and may carry a meaningless isAnswer, so they
      // are passed over. With several matches the lowest slot wins.
      if (slot->activeSelf() && option && option->isAnswer == answer) return slot.get();
    }
    return nullptr;
  }
  float StageAwardVar() const { return config->stageCache->awardVar; }
  // Looked up through the mode on each call, so it follows the seesaw of the current level after a
  // rebuild.
  Qrn_Mode_2_Seesaw* Seesaw() const {
    engine::Node* s = mode->seesawObj.get();
    return s ? s->getComponent<Qrn_Mode_2_Seesaw>() : nullptr;
  }
  Qrn_Mode_2_PlayerBall* Ball() const {
    Qrn_Mode_2_Seesaw* s = Seesaw();
    engine::Node* b = s ? s->m_PlayerBall_Obj.get() : nullptr;
    return b ? b->getComponent<Qrn_Mode_2_PlayerBall>() : nullptr;
  }

  // Questions added to the content before the level is built.
  std::vector<TrapData> extraTraps;
  // `options` and `answers` are lists separated by slashes, and an option is right only if it
  // equals an answer exactly. `type` is what a level's type list selects by, `length` is the
  // stretch of track the gate takes up, and `prefabType` picks its template.
  static TrapData Trap(int32_t id, int32_t type, std::string options, std::string answers, float length = 12,
                       int32_t prefabType = 0) {
    TrapData t;
    t.id = id;
    t.type = type;
    t.problem = "Question " + std::to_string(id);
    t.options = std::move(options);
    t.answers = std::move(answers);
    t.length = length;
    t.prefabType = prefabType;
    return t;
  }

  // Declared before the store, so it is destroyed after it. The raw pointers below refer to
  // objects living in this scene and own nothing.
  engine::Scene scene{7};
  engine::InputSystem* input = nullptr;
  engine::SettingsStore store;
  UI_Config* config = nullptr;
  Qrn_GameTra* tra = nullptr;
  Qrn_CameraShare* rig = nullptr;
  Qrn_Game* game = nullptr;
  // Boot sets this and `player` once. A rebuilt level has a new runner, and a stage of another
  // mode removes both, so after game->Init() read mode->Player() or Qrn_Mode_2::instance instead.
  Qrn_Mode_2* mode = nullptr;
  Qrn_Mode_2_Player* player = nullptr;
  engine::Node* overlayObj = nullptr;
  Qrn_Mode_2_UIPlay* gauge = nullptr;
  // Times the win screen was asked for; a count rather than a flag, so that a second request shows
  // up.
  int showWin = 0;
  int showFail = 0;
};

}  // namespace runner_test
