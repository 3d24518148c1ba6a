// The shipped character and its clips: the template loads and binds every
// animated part, the game's parameter values pick the right states, and each
// clip has the shape a player expects (alternating run, overhand throw, arms
// up in victory, a slump on failure, a dance that sways).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/anim_registry.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/anim/primitive_mesh.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kCharacterFrame = 1.0f / 60;

class CharacterTest : public ::testing::Test {
 protected:
  void load(const char* path) {
    registerAnimModule();
    scene.addSystem<AnimatorSystem>();
    auto prefab = loadTemplate(path);
    ASSERT_NE(prefab, nullptr);
    character = instantiate(scene, prefab.get());
    animator = character->getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.step(kCharacterFrame);
  }
  Vec3 at(const char* name) const {
    Node* n = character->findInDescendants(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? n->position() : Vec3{};
  }
  // Plays a state from its start, with the parameter value the game gives it,
  // and steps to `seconds` into it.
  void playAt(const char* state, float seconds, int animState = 0) {
    ASSERT_TRUE(animator->play(state));
    animator->setInteger("AnimState", animState);
    frames(static_cast<int>(std::lround(seconds / kCharacterFrame)));
  }

  LogCapture log;
  Scene scene;
  Node* character = nullptr;
  Animator* animator = nullptr;
};

TEST_F(CharacterTest, TemplateLoadsWithEveryPartBoundAndVisible) {
  load("Prefabs/Characters/Character");
  frames(2);
  for (const char* state : {"Idle", "Run", "Silly", "Fail", "Victory", "Throw"}) {
    SCOPED_TRACE(state);
    EXPECT_TRUE(animator->play(state));
    frames(30);
  }
  EXPECT_EQ(log.count(LogLevel::Warning), 0u);
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  for (const char* part : {"Hips", "Spine", "Head", "LeftHand", "RightForearm", "LeftFoot", "RightUpperLeg"}) {
    SCOPED_TRACE(part);
    Node* n = character->findInDescendants(part);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->getComponent<MeshFilter>(), nullptr);
    EXPECT_GT(n->getComponent<MeshFilter>()->mesh->triangleCount(), 0u);
    ASSERT_NE(n->getComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(n->getComponent<MeshRenderer>()->sharedMaterial(), nullptr);
  }
  // Standing: the soles touch the ground, the head tops out near 1.9 m.
  ASSERT_TRUE(animator->play("Idle"));
  frames(5);
  EXPECT_NEAR(at("LeftFoot").y - 0.06f, 0, 0.03f);
  EXPECT_NEAR(at("Head").y + 0.34f, 1.87f, 0.05f);
}

TEST_F(CharacterTest, TheGamesParameterValuesPickTheStates) {
  load("Prefabs/Characters/Character");
  struct Step {
    int animState;
    const char* state;
  } steps[] = {{0, "Idle"}, {1, "Run"}, {2, "Silly"}, {3, "Fail"}, {0, "Idle"}};
  for (const Step& s : steps) {
    animator->setInteger("AnimState", s.animState);
    frames(2);
    EXPECT_EQ(animator->currentState(), s.state) << s.animState;
  }
  // Playing "Silly" then setting 2, as the game does, keeps the dance from its start.
  animator->play("Silly");
  animator->setInteger("AnimState", 2);
  frames(3);
  EXPECT_EQ(animator->currentState(), "Silly");
  EXPECT_NEAR(animator->stateTime(), 3 * kCharacterFrame, 1e-5f);
  // A throw plays out and returns to Idle.
  animator->setInteger("AnimState", 0);
  animator->play("Throw");
  frames(90);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(CharacterTest, TheRunnerGoesThroughItsFinishSequence) {
  load("Prefabs/Characters/Runner");
  struct Step {
    int animState;
    const char* state;
  } steps[] = {{1, "Run"}, {0, "Idle"}, {2, "Victory"}, {3, "Crouch"}, {4, "Jump"}, {5, "Idle"}};
  for (const Step& s : steps) {
    animator->setInteger("AnimState", s.animState);
    frames(2);
    EXPECT_EQ(animator->currentState(), s.state) << s.animState;
  }
  animator->play("Fail");
  animator->setInteger("AnimState", 3);
  frames(10);
  EXPECT_EQ(animator->currentState(), "Fail");
  animator->play("Silly");
  animator->setInteger("AnimState", 2);
  frames(10);
  EXPECT_EQ(animator->currentState(), "Silly");
}

TEST_F(CharacterTest, RunSwingsArmsAgainstLegs) {
  load("Prefabs/Characters/Character");
  for (float t : {0.0f, 0.3f}) {
    SCOPED_TRACE(t);
    playAt("Run", t + kCharacterFrame, 1);
    float feet = at("LeftFoot").z - at("RightFoot").z;
    float hands = at("LeftHand").z - at("RightHand").z;
    EXPECT_GT(std::fabs(feet), 0.3f);   // a real stride
    EXPECT_GT(std::fabs(hands), 0.2f);  // a real arm swing
    EXPECT_LT(feet * hands, 0);         // left leg forward with the left arm back, and the other way round
  }
  playAt("Run", kCharacterFrame, 1);
  float first = at("LeftFoot").z - at("RightFoot").z;
  playAt("Run", 0.3f + kCharacterFrame, 1);
  EXPECT_LT(first * (at("LeftFoot").z - at("RightFoot").z), 0);  // the legs alternate
}

TEST_F(CharacterTest, ThrowIsOverhand) {
  load("Prefabs/Characters/Character");
  float highest = -1, forwardAtRelease = 0;
  ASSERT_TRUE(animator->play("Throw"));
  for (int i = 0; i < 54; ++i) {
    frames(1);
    float headTop = at("Head").y + 0.32f;
    highest = std::max(highest, at("RightHand").y - headTop);
    if (i == 36) forwardAtRelease = at("RightHand").z - at("RightUpperArm").z;  // 0.6 s
  }
  EXPECT_GT(highest, 0.1f);          // the hand goes over the head
  EXPECT_GT(forwardAtRelease, 0.3f);  // and comes through in front
}

TEST_F(CharacterTest, VictoryRaisesBothArmsAndFailSlumps) {
  load("Prefabs/Characters/Character");
  playAt("Idle", 0.5f);
  float idleHead = at("Head").y;
  float idleHips = at("Hips").y;

  playAt("Victory", 0.5f);
  float headTop = at("Head").y + 0.32f;
  EXPECT_GT(at("LeftHand").y, headTop);
  EXPECT_GT(at("RightHand").y, headTop);

  playAt("Fail", 2.0f, 3);  // held after it has played out
  EXPECT_LT(at("Head").y, idleHead - 0.15f);
  EXPECT_LT(at("Hips").y, idleHips - 0.08f);
  EXPECT_LT(at("LeftHand").y, at("Hips").y);
  EXPECT_NEAR(at("LeftFoot").y - 0.06f, 0, 0.06f);  // knees bend, feet stay on the ground
}

TEST_F(CharacterTest, SillySwaysAndWaves) {
  load("Prefabs/Characters/Character");
  ASSERT_TRUE(animator->play("Silly"));
  animator->setInteger("AnimState", 2);
  float minX = 1, maxX = -1;
  bool handOverHead = false;
  for (int i = 0; i < 72; ++i) {
    frames(1);
    minX = std::min(minX, at("Hips").x);
    maxX = std::max(maxX, at("Hips").x);
    handOverHead = handOverHead || at("LeftHand").y > at("Head").y + 0.32f;
  }
  EXPECT_GT(maxX - minX, 0.1f);
  EXPECT_TRUE(handOverHead);
}

// Holds the right hand on a point, as the game's hand component does.
class HoldBall : public Component, public IkListener {
 public:
  Vec3 point;
  void onAnimatorIK(Animator& a) override {
    a.setIkPositionWeight(IkGoal::RightHand, 1);
    a.setIkPosition(IkGoal::RightHand, point);
  }
};

TEST_F(CharacterTest, HandIkHoldsTheBallWhileRunning) {
  load("Prefabs/Characters/Character");
  character->setPosition({-8, 0, 8});
  auto* hold = character->addComponent<HoldBall>();
  hold->point = character->transformPoint({0.3f, 1.2f, 0.35f});
  animator->setInteger("AnimState", 1);
  for (int i = 0; i < 40; ++i) {
    frames(1);
    EXPECT_LT(distance(at("RightHand"), hold->point), 2e-3f);
  }
  // The left arm still runs.
  EXPECT_GT(std::fabs(at("LeftHand").z - character->position().z), 0.05f);
}

TEST(Banner, TheSameAnimatorDrivesUiPieces) {
  registerAnimModule();
  Scene scene;
  scene.addSystem<AnimatorSystem>();
  Node* banner = scene.createNode("Banner");
  Node* icon = scene.createNode("Icon", banner);
  Node* vice = scene.createNode("ViceIcon", banner);
  Node* text = scene.createNode("CtaText", banner);
  text->setLocalPosition({0, -120, 0});
  auto* animator = banner->addComponent<Animator>();
  animator->controller = loadAnimatorController("Animations/Banner");
  ASSERT_NE(animator->controller, nullptr);
  LogCapture log;

  ASSERT_TRUE(animator->play("Shake"));
  for (int i = 0; i < 6; ++i) scene.step(kCharacterFrame);  // 0.1 s: the icon tilts
  EXPECT_GT(angleBetween(icon->localRotation(), Quat::identity()), 5.0f);

  ASSERT_TRUE(animator->play("3 Parts"));
  float biggest[3] = {1, 1, 1};
  for (int i = 0; i < 90; ++i) {
    scene.step(kCharacterFrame);
    Node* pieces[3] = {icon, vice, text};
    for (int k = 0; k < 3; ++k) biggest[k] = std::max(biggest[k], pieces[k]->localScale().x);
    EXPECT_EQ(text->localPosition(), (Vec3{0, -120, 0}));  // layout positions are left alone
  }
  for (float b : biggest) EXPECT_GT(b, 1.08f);

  ASSERT_TRUE(animator->play("2 Parts"));
  for (int i = 0; i < 72; ++i) {
    scene.step(kCharacterFrame);
    EXPECT_EQ(vice->localScale(), Vec3::one());  // the second picture stays still
  }
  EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST(PrimitiveMesh, ShapesAreClosedAndAnUnknownOneFallsBack) {
  for (const char* shape : {"box", "sphere", "cylinder"}) {
    SCOPED_TRACE(shape);
    auto mesh = PrimitiveMesh::meshFor(shape, {0.2f, 0.4f, 0.2f}, {0, -0.2f, 0});
    EXPECT_GT(mesh->volume(), 0);
    EXPECT_NEAR(mesh->bounds().center().y, -0.2f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().size().y, 0.4f, 1e-4f);
    EXPECT_EQ(mesh, PrimitiveMesh::meshFor(shape, {0.2f, 0.4f, 0.2f}, {0, -0.2f, 0}));  // shared
  }
  LogCapture log;
  auto fallback = PrimitiveMesh::meshFor("teapot", {1, 1, 1}, {});
  EXPECT_TRUE(log.contains("unknown shape \"teapot\""));
  EXPECT_NEAR(fallback->volume(), 1, 1e-4f);
}

}  // namespace
