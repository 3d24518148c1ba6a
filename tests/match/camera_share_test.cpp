// The camera rig: following at the measured offset, the sideways range,
// following from a ball's viewpoint, standing still without a target, and
// the glides.
#include <gtest/gtest.h>

#include "match/qrn_camera_share.h"
#include "match_fixture.h"

namespace {

// Each test moves the target or asks the rig for a pose, steps the scene and compares the camera
// with a position worked out by hand. The rig starts at (0, 6, -10) with its target at the origin,
// and that difference becomes the follow offset. A new target, or a finished glide, gives a new
// offset, and following pauses while a glide runs.
class CameraShareTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    camera = scene.createNode("Camera");
    rig = camera->addComponent<Qrn_CameraShare>();
    target = scene.createNode("Player");
    rig->m_Target_Obj = target;
    rig->SetGameCameraData({0, 6, -10}, {20, 0, 0}, {0, 4, -7});
    rig->moveScope = {-15, 15};
    Step();  // Init also runs before the first frame
  }
  engine::Node* camera = nullptr;
  engine::Node* target = nullptr;
  Qrn_CameraShare* rig = nullptr;
};

TEST_F(CameraShareTest, FollowsAtTheOffsetMeasuredAtInit) {
  EXPECT_EQ(Qrn_CameraShare::instance, rig);
  EXPECT_NEAR(camera->eulerAngles().x, 20, 1e-3f);
  // Target (0, 0, 5) plus the offset (0, 6, -10) gives (0, 6, -5).
  target->setPosition({0, 0, 5});
  Step();
  EXPECT_NEAR(distance(camera->position(), engine::Vec3{0, 6, -5}), 0, 1e-4f);
  EXPECT_NEAR(camera->eulerAngles().x, 20, 1e-3f);  // following never turns the camera
}

TEST_F(CameraShareTest, TheSidewaysRangeHoldsOnlyX) {
  struct Case {
    engine::Vec2 scope;
    float targetX, cameraX;
  };
  // An x of 30 is held at 15, while 7 passes unchanged. The range {0, 0} pins the camera to x 0;
  // it does not mean unlimited. Height and depth keep following: 3 + 6 = 9 and 50 - 10 = 40.
  const Case cases[] = {{{-15, 15}, 30, 15}, {{-15, 15}, -40, -15}, {{-15, 15}, 7, 7}, {{0, 0}, 12, 0}};
  for (const Case& c : cases) {
    rig->SetMoveScope(c.scope);
    target->setPosition({c.targetX, 3, 50});
    Step();
    EXPECT_FLOAT_EQ(camera->position().x, c.cameraX);
    EXPECT_FLOAT_EQ(camera->position().y, 9);
    EXPECT_FLOAT_EQ(camera->position().z, 40);
  }
}

TEST_F(CameraShareTest, ABallIsFollowedFromItsViewpointChild) {
  engine::Node* ball = scene.createNode("Ball");
  scene.createNode("Model", ball);
  engine::Node* viewpoint = scene.createNode("Viewpoint", ball);
  viewpoint->setLocalPosition({0, 2, -4});
  ball->setPosition({1, 1, 30});
  // The 1 is a child index: Model is 0, Viewpoint is 1. The camera jumps at once, without a step,
  // to (1, 1, 30) + (0, 2, -4).
  rig->OnSetTargetObj(ball, 1);
  EXPECT_EQ(camera->position(), (engine::Vec3{1, 3, 26}));
  ball->setPosition({1, 1, 60});
  Step();
  EXPECT_NEAR(distance(camera->position(), engine::Vec3{1, 3, 56}), 0, 1e-4f);
}

TEST_F(CameraShareTest, WithoutATargetTheCameraStaysWhereItWasPut) {
  rig->OnSetTargetObj(nullptr, engine::Vec3{2, 8, 100}, engine::Vec3{10, 0, 0});
  // The former target moves, which must no longer pull the camera along.
  target->setPosition({0, 0, 40});
  Step(3);
  EXPECT_EQ(camera->position(), (engine::Vec3{2, 8, 100}));
}

TEST_F(CameraShareTest, TheStartGlideReachesTheGamePoseAndFollowingResumesFromThere) {
  rig->OnStartGame();
  EXPECT_TRUE(rig->isCameraMove);
  target->setPosition({0, 0, 1});  // no following during the glide
  StepSeconds(0.3f);
  EXPECT_TRUE(rig->isCameraMove);
  // 0.65 s in all, by which time the glide has ended.
  StepSeconds(0.35f);
  EXPECT_FALSE(rig->isCameraMove);
  EXPECT_NEAR(distance(camera->position(), engine::Vec3{0, 4, -7}), 0, 0.1f);
  // Measured from where the camera really stopped, since the glide may end up to 0.1 short of the
  // exact pose.
  engine::Vec3 offset = target->position() - camera->position();
  target->setPosition({0, 0, 11});
  Step();
  EXPECT_NEAR(distance(camera->position(), target->position() - offset), 0, 1e-3f);
}

TEST_F(CameraShareTest, AGlideToAnotherPoseTurnsTheCameraAndKeepsFollowingSuspended) {
  rig->SetCameraPosAndRot({0, 20, 0}, {60, 0, 0});
  StepSeconds(0.7f);
  EXPECT_NEAR(distance(camera->position(), engine::Vec3{0, 20, 0}), 0, 1e-3f);
  EXPECT_NEAR(camera->eulerAngles().x, 60, 0.1f);
  // The glide counts as over only near cameraGamePos.
  EXPECT_TRUE(rig->isCameraMove);
}

TEST_F(CameraShareTest, InitRunsBeforeTheFirstFrame) {
  engine::Node* other = scene.createNode("Camera2");
  // Inactive while it is set up, so that the start position is in place before Init reads it.
  other->setActive(false);
  auto* second = other->addComponent<Qrn_CameraShare>();
  second->cameraStartPos = {3, 3, 3};
  other->setActive(true);
  Step();
  EXPECT_EQ(other->position(), (engine::Vec3{3, 3, 3}));
}

}  // namespace
