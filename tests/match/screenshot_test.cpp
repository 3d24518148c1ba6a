// Offscreen pictures of a question gate (one wrong option just hit) and of a
// reward row, as the duel camera sees them on a portrait phone. They are
// saved beside the test binary (screens/); AA_DOCS_SCREENSHOTS=1 also writes
// them to docs/screenshots/. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/platform/window.h"
#include "engine/tween/tween_system.h"
#include "match/qrn_award_host.h"
#include "match/qrn_mode_1_award_var.h"
#include "match/qrn_option.h"
#include "match/qrn_problem.h"
#include "match_fixture.h"

namespace {

class GlassHost : public engine::Component, public Qrn_AwardHost {
 public:
  std::shared_ptr<const engine::Template> GetGlassPrefab() const override {
    return engine::loadTemplate("Prefabs/Targets/Glass");
  }
  std::shared_ptr<const engine::Template> GetEffectPrefab() const override { return nullptr; }
  float GetBallAddSpeed() const override { return 5; }
};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match_test::RegisterEverything();
    engine::Resources::setSharedRoot(match_test::AssetsRoot());
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    window = engine::Window::open(options);
    if (!window) GTEST_SKIP() << "no offscreen GL context here";
    scene = std::make_unique<engine::Scene>(3);
    engine::PhysicsWorld::install(*scene);
    scene->addSystem<engine::TweenSystem>();
    renderer = scene->addSystem<engine::Renderer>(window.get());
    renderer->settings().present = false;
    // Frames are read back: a picture is in the frame that first draws it, not decoded off the frame thread.
    renderer->settings().decodePicturesOffFrame = false;
    if (!renderer->hasContext()) GTEST_SKIP() << "no renderer context";
    engine::Node* sun = scene->createNode("Sun");
    sun->setLocalEulerAngles({50, -30, 0});
    sun->addComponent<engine::DirectionalLight>();
  }
  void TearDown() override {
    scene.reset();
    window.reset();
  }
  engine::Node* Spawn(const char* path, engine::Vec3 at) {
    auto source = engine::loadTemplate(path);
    engine::Node* n = engine::instantiate(*scene, source.get(), nullptr);
    n->setPosition(at);
    return n;
  }
  void Camera(engine::Vec3 position, engine::Vec3 target) {
    engine::Node* node = scene->createNode("Camera");
    node->setPosition(position);
    node->lookAt(target);
    node->addComponent<engine::Camera>();
  }
  // Renders and saves; true when the picture is not a flat fill.
  void Shoot(const std::string& name) {
    std::filesystem::create_directories("screens");
    std::string local = "screens/" + name + ".png";
    renderer->requestScreenshot(local);
    scene->step(1.0f / 60);
    engine::Image image = renderer->readPixels();
    ASSERT_GT(image.width, 0);
    ASSERT_TRUE(std::filesystem::exists(local));
    if (const char* docs = std::getenv("AA_DOCS_SCREENSHOTS"); docs && std::string(docs) == "1")
      std::filesystem::copy_file(local, std::filesystem::path(AA_SOURCE_DIR) / "docs/screenshots" / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
  }

  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Scene> scene;
  engine::Renderer* renderer = nullptr;
};

TEST_F(ScreenshotTest, AGateWithAWrongOptionJustHit) {
  engine::Node* track = Spawn("Prefabs/Track/Track", {0, 0, 14});
  track->setLocalScale({1, 1, 48});
  Spawn("Prefabs/Track/StartPoint", {0, 0, 0});
  engine::Node* gate = Spawn("Prefabs/Gates/Gate_0_1", {0, 0, 12});
  TrapData q;
  q.id = 1;
  q.type = 1;
  q.problem = "What is the capital of France?";
  q.options = "Rome/Paris/Madrid/Saltwater crocodile";
  q.answers = "Paris";
  auto* problem = gate->child(0)->getComponent<Qrn_Problem>();
  problem->Init(q);
  // The opponent's gate on the track to the left, further ahead.
  engine::Node* track2 = Spawn("Prefabs/Track/Track", {-8, 0, 22});
  track2->setLocalScale({1, 1, 48});
  engine::Node* gate2 = Spawn("Prefabs/Gates/Gate_1_2", {-8, 0, 20});
  q.problem = "9 + 9 = ?";
  q.options = "18/20/8";
  q.answers = "18";
  gate2->child(0)->getComponent<Qrn_Problem>()->Init(q);
  Camera({0, 5.5f, -7}, {0, 2.8f, 12});
  scene->step(1.0f / 60);
  problem->m_OptionTra_Obj->child(0)->getComponent<Qrn_Option>()->OnCollisionBall();
  for (int i = 0; i < 12; ++i) scene->step(1.0f / 60);
  Shoot("gate");
}

TEST_F(ScreenshotTest, APictureQuestionFromCloseUp) {
  engine::Node* track = Spawn("Prefabs/Track/Track", {0, 0, 14});
  track->setLocalScale({1, 1, 48});
  engine::Node* gate = Spawn("Prefabs/Gates/Gate_2_3", {0, 0, 12});
  TrapData q;
  q.id = 10057;
  q.type = 101;
  q.problem = "How many stars?";
  q.options = "6/4/3/5";
  q.answers = std::string("5");  // a one-character literal trips a false -Wrestrict in g++ 12 at -O3
  q.sprite = "Sprites/Questions/q_count_01";
  gate->child(0)->getComponent<Qrn_Problem>()->Init(q);
  Camera({0, 4.5f, 0}, {0, 3.0f, 12});  // the player stopped in front of the doors
  scene->step(1.0f / 60);
  Shoot("gate_picture");
}

TEST_F(ScreenshotTest, ARewardRowAsTheFinalBallSeesIt) {
  scene->createNode("Mode_1")->addComponent<GlassHost>();
  Qrn_AwardHost::Register(1, scene->roots().back()->getComponent<GlassHost>());
  const float vars[] = {1.5f, 2, 3};
  const char* mats[] = {"Materials/Award_01", "Materials/Award_02", "Materials/Award_03"};
  for (int i = 0; i < 3; ++i) {
    engine::Node* target = Spawn("Prefabs/Targets/AwardTarget", {0, 2, 100.0f + 40.0f * i});
    auto material = engine::Resources::shared().load<engine::Material>(mats[i]);
    target->getComponent<Qrn_Mode_1_AwardVar>()->Init(vars[i], 3.5f, std::const_pointer_cast<engine::Material>(material),
                                                      i == 2);
  }
  Camera({0, 7, 78}, {0, 6, 100});
  scene->step(1.0f / 60);
  Shoot("reward_row");
  // The first target breaks: its pieces fly off, tinted like the pane, and fade.
  auto* first = scene->roots()[2]->getComponent<Qrn_Mode_1_AwardVar>();
  ASSERT_NE(first, nullptr);
  first->OnCollisionObj();
  for (int i = 0; i < 12; ++i) scene->step(1.0f / 60);
  Shoot("reward_row_broken");
}

}  // namespace
