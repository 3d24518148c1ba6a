// The shipped object templates load with every component kind registered:
// each ball and hat of the content, and the game scene itself.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "data/content_records.h"
#include "data/user_data.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/json_mapper.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/settings_store.h"

namespace {

// Puts the shipped content through the same registration, systems and loaders as the game, and
// steps frames to see that it runs. The first test walks the ball and hat tables and instantiates
// each template they name; the second loads the whole game scene over a fresh store and watches
// the log. Component kinds are registered before any template is loaded, and the shared root is
// set before anything is read.
TEST(GameWorldTest, EveryItemTemplateOfTheContentInstantiates) {
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  app::registerAllComponents();
  engine::Scene scene;
  app::installSystems(scene, nullptr);
  std::string error;
  auto balls = engine::readJson<BallConfig>(engine::Resources::shared(), "Config/BallConfig", &error);
  auto hats = engine::readJson<HatConfig>(engine::Resources::shared(), "Config/HatConfig", &error);
  // Stops here if either table failed to load, since both are dereferenced below.
  ASSERT_TRUE(balls && hats) << error;
  for (const BallData& ball : balls->balls) {
    auto tpl = engine::loadTemplate(ball.prefab, engine::Resources::shared());
    ASSERT_NE(tpl, nullptr) << ball.prefab;
    engine::Node* copy = engine::instantiate(scene, tpl.get());
    EXPECT_EQ(engine::Layers::name(copy->layer()), "Ball") << ball.prefab;
    EXPECT_NE(copy->getComponent<engine::RigidBody>(), nullptr) << ball.prefab;
    EXPECT_NE(copy->getComponent<engine::SphereCollider>(), nullptr) << ball.prefab;
    EXPECT_GE(copy->children().size(), 2u) << ball.prefab << ": a throw glow and a camera point";
  }
  for (const HatData& hat : hats->hats) {
    auto tpl = engine::loadTemplate(hat.prefab, engine::Resources::shared());
    ASSERT_NE(tpl, nullptr) << hat.prefab;
    engine::Node* copy = engine::instantiate(scene, tpl.get());
    EXPECT_FALSE(copy->getComponentsInChildren<engine::MeshRenderer>().empty()) << hat.prefab;
  }
  // All the copies are in the scene together by now, so this frame runs every ball and hat once.
  scene.step(1 / 60.0f);
}

TEST(GameWorldTest, TheGameSceneBootsTheContentAndOpensTheScreens) {
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  app::registerAllComponents();
  engine::SettingsStore store;
  // Bound before the scene loads, because booting the content reads the player's data; the inner
  // block destroys the scene before the store is unbound.
  UserData::Bind(&store);
  {
    engine::Scene scene;
    app::installSystems(scene, nullptr);
    std::string error;
    // Starts after the systems are installed, so the count covers errors from loading the scene
    // and from its first ten frames.
    engine::LogCapture log;
    ASSERT_NE(app::loadGameScene(scene, &error), nullptr) << error;
    for (int i = 0; i < 10; ++i) scene.step(1 / 60.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
  }
  UserData::Bind(nullptr);
}

}  // namespace
