// Hand IK: goals set from the IK hook move the hand onto its goal at weight 1,
// part way at lower weights, and not at all at weight 0; bones keep their
// lengths and an out-of-reach goal is pointed at.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

constexpr float kIkFrame = 1.0f / 60;

// Sets the right hand's goals every IK pass, as a game's hand component does.
class Reacher : public Component, public IkListener {
 public:
  Vec3 goal;
  Quat goalRotation;
  float positionWeight = 1;
  float rotationWeight = 0;
  int calls = 0;
  void onAnimatorIK(Animator& animator) override {
    ++calls;
    animator.setIkPosition(IkGoal::RightHand, goal);
    animator.setIkRotation(IkGoal::RightHand, goalRotation);
    animator.setIkPositionWeight(IkGoal::RightHand, positionWeight);
    animator.setIkRotationWeight(IkGoal::RightHand, rotationWeight);
  }
};

// A standing pose with the right arm slightly bent, driven by a clip so that
// each frame starts again from the animated pose.
std::shared_ptr<AnimatorController> armController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = true;
  clip->length = 1;
  AnimationTrack shoulder{"Shoulder", {}, {{0, Quat::euler({0, 0, 10})}}, {}};
  AnimationTrack elbow{"Shoulder/Forearm", {}, {{0, Quat::euler({-20, 0, 0})}}, {}};
  clip->tracks = {shoulder, elbow};
  auto controller = std::make_shared<AnimatorController>();
  AnimatorController::State pose;
  pose.name = "Pose";
  pose.clip = clip;
  controller->states.push_back(pose);
  controller->bind();
  return controller;
}

class HandIk : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.addSystem<AnimatorSystem>();
    body = scene.createNode("Body");
    body->setPosition({2, 0, 3});
    body->setEulerAngles({0, 30, 0});
    shoulder = scene.createNode("Shoulder", body);
    shoulder->setLocalPosition({0.3f, 1.5f, 0});
    forearm = scene.createNode("Forearm", shoulder);
    forearm->setLocalPosition({0, -0.3f, 0});
    hand = scene.createNode("Hand", forearm);
    hand->setLocalPosition({0, -0.28f, 0});
    animator = body->addComponent<Animator>();
    animator->controller = armController();
    animator->rightUpperArm = shoulder;
    animator->rightForearm = forearm;
    animator->rightHand = hand;
    reacher = body->addComponent<Reacher>();
    reacher->positionWeight = 0;
    scene.step(kIkFrame);
    animatedHand = hand->position();
    animatedRotation = hand->rotation();
  }

  Vec3 world(Vec3 local) const { return body->transformPoint(local); }

  Scene scene;
  Node* body = nullptr;
  Node* shoulder = nullptr;
  Node* forearm = nullptr;
  Node* hand = nullptr;
  Animator* animator = nullptr;
  Reacher* reacher = nullptr;
  Vec3 animatedHand;
  Quat animatedRotation;
};

TEST_F(HandIk, TheHandReachesItsGoalAtFullWeight) {
  const Vec3 goals[] = {
      {0.5f, 1.2f, 0.3f},  // in front, low
      {0.3f, 1.5f, 0.5f},  // straight ahead at shoulder height
      {0.1f, 1.7f, 0.2f},  // up near the face
      {0.6f, 1.1f, -0.2f},  // behind
      {0.3f, 1.5f, 0.1f},  // very close: the elbow folds
  };
  for (Vec3 local : goals) {
    SCOPED_TRACE(::testing::Message() << local.x << ", " << local.y << ", " << local.z);
    reacher->goal = world(local);
    reacher->positionWeight = 1;
    for (int i = 0; i < 3; ++i) {
      scene.step(kIkFrame);
      EXPECT_LT(distance(hand->position(), reacher->goal), 1e-3f);
    }
    EXPECT_NEAR(distance(shoulder->position(), forearm->position()), 0.3f, 1e-4f);
    EXPECT_NEAR(distance(forearm->position(), hand->position()), 0.28f, 1e-4f);
  }
}

TEST_F(HandIk, AnyGoalWithinReachIsReached) {
  Random random(11);
  const Vec3 shoulderLocal{0.3f, 1.5f, 0};
  for (int i = 0; i < 200; ++i) {
    // A direction and a distance between the folded and the stretched arm.
    Vec3 dir{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
    if (dir.lengthSquared() < 1e-3f) continue;
    float reach = random.range(0.05f, 0.57f);
    reacher->goal = world(shoulderLocal + dir.normalized() * reach);
    reacher->positionWeight = 1;
    scene.step(kIkFrame);
    ASSERT_LT(distance(hand->position(), reacher->goal), 1e-3f) << "goal " << i << " at reach " << reach;
  }
}

TEST_F(HandIk, WeightBlendsBetweenTheAnimatedPoseAndTheGoal) {
  Vec3 goal = world({0.5f, 1.3f, 0.35f});
  reacher->goal = goal;
  reacher->positionWeight = 0;
  scene.step(kIkFrame);
  EXPECT_LT(distance(hand->position(), animatedHand), 1e-5f);
  EXPECT_LT(angleBetween(hand->rotation(), animatedRotation), 0.01f);

  reacher->positionWeight = 0.5f;
  scene.step(kIkFrame);
  EXPECT_LT(distance(hand->position(), lerp(animatedHand, goal, 0.5f)), 1e-3f);

  // Back to 0: the clip's pose returns at once.
  reacher->positionWeight = 0;
  scene.step(kIkFrame);
  EXPECT_LT(distance(hand->position(), animatedHand), 1e-5f);
  EXPECT_EQ(reacher->calls, 4);
}

TEST_F(HandIk, AnOutOfReachGoalIsPointedAt) {
  Vec3 goal = world({1.5f, 1.9f, 1.0f});
  reacher->goal = goal;
  reacher->positionWeight = 1;
  scene.step(kIkFrame);
  Vec3 toGoal = (goal - shoulder->position()).normalized();
  Vec3 toHand = hand->position() - shoulder->position();
  EXPECT_NEAR(toHand.length(), 0.58f, 1e-3f);
  EXPECT_GT(dot(toHand.normalized(), toGoal), 0.9999f);
}

TEST_F(HandIk, AnIncompleteChainIsReportedOnce) {
  LogCapture log;
  animator->rightHand = nullptr;
  reacher->goal = world({0.5f, 1.2f, 0.3f});
  reacher->positionWeight = 1;
  for (int i = 0; i < 5; ++i) scene.step(kIkFrame);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains("animator on \"Body\": an IK goal is set but the right arm chain is incomplete"));
  EXPECT_LT(distance(hand->position(), animatedHand), 1e-5f);
}

TEST_F(HandIk, RotationGoalTurnsTheHand) {
  reacher->goal = world({0.4f, 1.3f, 0.3f});
  reacher->goalRotation = Quat::euler({-90, 45, 0});
  reacher->positionWeight = 1;
  reacher->rotationWeight = 1;
  scene.step(kIkFrame);
  EXPECT_LT(angleBetween(hand->rotation(), reacher->goalRotation), 0.05f);
  EXPECT_LT(distance(hand->position(), reacher->goal), 1e-3f);

  // The hand has no track of its own: IK must not leave it turned.
  reacher->rotationWeight = 0;
  reacher->positionWeight = 0;
  scene.step(kIkFrame);
  EXPECT_LT(angleBetween(hand->rotation(), animatedRotation), 0.01f);
  EXPECT_LT(distance(hand->position(), animatedHand), 1e-5f);
}

}  // namespace
