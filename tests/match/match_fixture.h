// A small game scene for the match tests: physics, tweens, every component
// type registered, the shipped assets as the resource root, and a frame
// stepper with a fixed delta.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/game_random.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/text/text_components.h"
#include "engine/tween/tween_system.h"
#include "match/match_components.h"

namespace match_test {

inline std::filesystem::path AssetsRoot() { return std::filesystem::path(AA_SOURCE_DIR) / "assets"; }
inline std::filesystem::path FixturesRoot() { return std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/match"; }

inline void RegisterEverything() {
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerTextComponents();
  RegisterMatchComponents();
}

class MatchFixture : public ::testing::Test {
 protected:
  MatchFixture() {
    RegisterEverything();
    engine::Resources::setSharedRoot(AssetsRoot());
    GameRandom::Use(nullptr);
    engine::PhysicsWorld::install(scene);
    scene.addSystem<engine::TweenSystem>();
  }

  // `frames` frames of `dt` seconds each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) scene.step(dt);
  }
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

  engine::Node* Spawn(std::string_view path, engine::Node* parent = nullptr) {
    auto source = engine::loadTemplate(path);
    EXPECT_NE(source, nullptr) << path;
    return source ? engine::instantiate(scene, source.get(), parent) : nullptr;
  }

  engine::Scene scene{11};
};

}  // namespace match_test
