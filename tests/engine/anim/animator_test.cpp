// The animator: parameter-driven transitions, playing a state from its start,
// playback speed, cross-fades, one-shot states that move on, clip and
// controller files with their errors, and the scene system that runs it all.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/anim_registry.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_system.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Steps a scene in fixed frames and checks how an Animator moves between states and poses the
// nodes below it. The fixture builds a Rig with Arm and Box as children, the names the clips
// address, and gives Rig a controller loaded from the fixture files. A test sets a parameter or
// calls play(), steps some frames, and then reads the state name, state time and node transforms.
// A parameter takes effect only on the next step, and only with an AnimatorSystem in the scene.
// The loader and parser tests need no scene: they look for a null result and its message.
constexpr float kFrame = 1.0f / 60;

Resources& fixtures() {
  // Built on the first call and then shared by the tests of this program. The path starts from
  // AA_SOURCE_DIR, which the build defines, so the working directory doesn't matter.
  static Resources resources(std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/anim");
  return resources;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.addSystem<AnimatorSystem>();
    rig = scene.createNode("Rig");
    arm = scene.createNode("Arm", rig);
    box = scene.createNode("Box", rig);
    box->setLocalPosition({0, 0, 5});  // the rest pose the Rest state holds
    box->setLocalEulerAngles({0, 30, 0});  // no clip rotates Box: it must stay
    animator = rig->addComponent<Animator>();
    animator->controller = loadAnimatorController("Controller", fixtures());
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a null
    // controller.
    ASSERT_NE(animator->controller, nullptr);
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.step(dt);
  }

  Scene scene;
  // The scene owns the nodes and the animator. These pointers are borrowed and must not be
  // followed once scene.destroy() has taken the node.
  Node* rig = nullptr;
  Node* arm = nullptr;
  Node* box = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheEntryStateAndSwitchesOnAParameter) {
  frames(1);
  EXPECT_EQ(animator->currentState(), "Rest");
  EXPECT_EQ(animator->getInteger("AnimState"), 0);

  // Resting for a while first makes a state time carried over from Rest show up in the check
  // below.
  frames(10);
  animator->setInteger("AnimState", 1);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Swing");
  EXPECT_NEAR(animator->stateTime(), kFrame, 1e-6f);  // from its start, not from the time spent resting
  // With the frame that entered Swing this makes 15 frames or 0.25 s, so Box should stand at x =
  // 2.5.
  frames(14);
  EXPECT_NEAR(animator->stateTime(), 15 * kFrame, 1e-5f);
  // Swing moves Box along x over one second; the rest pose's z stays.
  EXPECT_NEAR(box->localPosition().x, 10 * 0.25f, 1e-3f);
  EXPECT_LT(angleBetween(box->localRotation(), Quat::euler({0, 30, 0})), 1e-3f);
  // Setting the same value again does not restart the state.
  animator->setInteger("AnimState", 1);
  frames(1);
  EXPECT_NEAR(animator->stateTime(), 16 * kFrame, 1e-5f);
}

TEST_F(AnimatorTest, PlayRestartsAStateAndTheParameterCatchingUpKeepsIt) {
  animator->setInteger("AnimState", 1);
  frames(30);
  ASSERT_EQ(animator->currentState(), "Swing");
  // Restarts a state that is already playing: one step later its time is a single frame, not 31.
  EXPECT_TRUE(animator->play("Swing"));
  animator->setInteger("AnimState", 1);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Swing");
  EXPECT_NEAR(animator->stateTime(), kFrame, 1e-6f);

  LogCapture log;
  // Asking twice for the same unknown state must add just one warning. Together with the one for
  // "Mood" that makes the two counted below. A failed play() leaves the current state alone.
  EXPECT_FALSE(animator->play("Dance"));
  EXPECT_FALSE(animator->play("Dance"));
  animator->setInteger("Mood", 3);
  EXPECT_EQ(log.count(LogLevel::Warning), 2u);  // each problem once, not every frame
  EXPECT_TRUE(log.contains("animator on \"Rig\": the controller has no state \"Dance\""));
  EXPECT_TRUE(log.contains("no parameter \"Mood\""));
  EXPECT_EQ(animator->currentState(), "Swing");
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
  struct Case {
    const char* name;
    float animatorSpeed;
    const char* state;
    float expectedTime;  // after 0.25 s
  } cases[] = {
      {"normal", 1, "Swing", 0.25f},
      {"animator at double speed", 2, "Swing", 0.5f},
      {"animator at half speed", 0.5f, "Swing", 0.125f},
      {"state at double speed", 1, "Fast", 0.5f},
      {"both", 1.5f, "Fast", 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animator->speed = c.animatorSpeed;
    animator->setInteger("AnimState", -1);  // no transition fires
    // The animator is reused from case to case; play() puts its time back to 0, so the cases don't
    // add up.
    ASSERT_TRUE(animator->play(c.state));
    frames(15);  // 0.25 s
    // The animator's speed and the state's own multiply. In the last case 1.5 times 2 is 3, so
    // 0.25 s of scene time plays 0.75 s of the clip and Box reaches x = 7.5. Every expected time
    // stays below the one-second loop.
    EXPECT_NEAR(animator->stateTime(), c.expectedTime, 1e-4f);
    EXPECT_NEAR(box->localPosition().x, 10 * c.expectedTime, 1e-3f);
  }
}

TEST_F(AnimatorTest, RotationsSlerpBetweenKeys) {
  animator->setInteger("AnimState", 1);
  frames(15);  // a quarter second: halfway to the 90 degree key
  EXPECT_NEAR(angleBetween(arm->localRotation(), Quat::euler({45, 0, 0})), 0, 0.05f);
  // 30 frames in all put the clip at 0.5 s, right on the 90 degree key.
  frames(15);
  EXPECT_NEAR(angleBetween(arm->localRotation(), Quat::euler({90, 0, 0})), 0, 0.05f);
  frames(45);  // looped: 1.25 s is 0.25 s
  EXPECT_NEAR(angleBetween(arm->localRotation(), Quat::euler({45, 0, 0})), 0, 0.1f);
}

TEST_F(AnimatorTest, CrossFadesThenOneShotMovesOn) {
  animator->setInteger("AnimState", 1);
  frames(30);  // Swing at 0.5 s: Box x = 5
  animator->setInteger("AnimState", 2);
  frames(1);
  // The target state is reported as current from the first frame of the fade; inTransition() tells
  // that the old one is still blended in.
  EXPECT_EQ(animator->currentState(), "Lift");
  EXPECT_TRUE(animator->inTransition());
  frames(14);  // a quarter second into a half-second fade
  // Halfway between Swing (now at 0.75 s: x = 7.5) and Lift (x = 0).
  EXPECT_NEAR(box->localPosition().x, 0.5f * (10 * 0.75f), 0.05f);
  // 45 frames or 0.75 s since the change, so the half-second fade is over. Swing must have no
  // weight left, which is why x is compared with exactly 0.
  frames(30);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_EQ(box->localPosition().x, 0);
  // Lift scales x from 1 to 3 over its 2 s. At 0.75 s that gives 1 + 2 * 0.75 / 2 = 1.75.
  EXPECT_NEAR(box->localScale().x, 1 + 2 * (45 * kFrame) / 2, 1e-3f);

  // Lift lasts 2 s, then goes back to Rest, which holds the rest pose.
  animator->setInteger("AnimState", 5);
  // Brings Lift to 145 frames, about 2.4 s, past its 2 s end. The parameter no longer holds the 2
  // that led into Lift, so nothing sends the animator back there.
  frames(100);
  EXPECT_EQ(animator->currentState(), "Rest");
  // Exact comparisons: values that Swing and Lift changed must return to the rest pose itself, not
  // to something near it.
  EXPECT_EQ(box->localPosition(), (Vec3{0, 0, 5}));
  EXPECT_EQ(box->localScale(), Vec3::one());
}

TEST_F(AnimatorTest, TheSystemFollowsActivationAndTimeScale) {
  AnimatorSystem* system = scene.system<AnimatorSystem>();
  EXPECT_EQ(system->animatorCount(), 1u);
  animator->setInteger("AnimState", 1);
  frames(6);
  float before = animator->stateTime();

  rig->setActive(false);
  // The count drops as soon as the node is switched off, without a step in between.
  EXPECT_EQ(system->animatorCount(), 0u);
  frames(6);
  EXPECT_EQ(animator->stateTime(), before);
  // Switching the node back on resumes the state where it stopped. The time-scale check below
  // still finds the same state time.
  rig->setActive(true);

  scene.setTimeScale(0);  // an advert is open: game time stops
  frames(6);
  EXPECT_EQ(animator->stateTime(), before);
  animator->unscaledTime = true;  // UI pieces keep moving on real time
  frames(6);
  EXPECT_NEAR(animator->stateTime(), before + 6 * kFrame, 1e-5f);

  scene.destroy(rig);
  // The count is read after a step, which gives the destruction time to take effect. The fixture's
  // animator pointer is dead by now.
  frames(1);
  EXPECT_EQ(system->animatorCount(), 0u);
}

TEST(AnimatorSystem, FindsAnimatorsEnabledBeforeItAndWarnsWhenAbsent) {
  Scene scene;
  Node* rig = scene.createNode("Rig");
  scene.createNode("Box", rig);
  auto* early = rig->addComponent<Animator>();
  early->controller = loadAnimatorController("Controller", fixtures());
  early->setInteger("AnimState", 1);
  {
    LogCapture log;
    // A scene without the system steps normally; the animator just stays still and a warning says
    // why.
    scene.step(kFrame);
    EXPECT_TRUE(log.contains("animator on \"Rig\": the scene has no AnimatorSystem"));
  }
  // Added after the animator was enabled, so the system has to find animators already in the
  // scene. The parameter set earlier still counts, and the first step ends in Swing.
  auto* system = scene.addSystem<AnimatorSystem>();
  scene.step(kFrame);
  EXPECT_EQ(system->animatorCount(), 1u);
  EXPECT_EQ(early->currentState(), "Swing");
}

TEST_F(AnimatorTest, MissingNodesAndControllerAreReportedNotFatal) {
  LogCapture log;
  // Leaves Rig's clips with a path that leads to no node; the step after it has to cope with that.
  scene.destroy(box);
  frames(1);
  Node* other = scene.createNode("Other");
  auto* lonely = other->addComponent<Animator>();
  // Two animators use the same controller, while the parameter is set on this one alone. "Other"
  // has no children, so no clip path finds a node, yet the state still changes.
  lonely->controller = animator->controller;
  lonely->setInteger("AnimState", 1);
  frames(5);
  EXPECT_TRUE(log.contains("animator on \"Other\": no object at \"Arm\" to animate"));
  EXPECT_EQ(lonely->currentState(), "Swing");

  auto* empty = other->addComponent<Animator>();
  EXPECT_FALSE(empty->play("Swing"));
  EXPECT_TRUE(log.contains("has no controller"));
  // Steps once with an animator that has no controller, which the system must pass over.
  frames(1);
}

TEST(AnimationClip, LoadsKeysAndNamesTheFileOnError) {
  auto swing = loadAnimationClip("Swing", fixtures());
  ASSERT_NE(swing, nullptr);
  EXPECT_TRUE(swing->loop);
  EXPECT_EQ(swing->length, 1);
  // Asserted before tracks[0] is read, so a clip with no tracks fails cleanly and doesn't index
  // past the end.
  ASSERT_EQ(swing->tracks.size(), 2u);
  EXPECT_EQ(swing->tracks[0].path, "Arm");
  EXPECT_EQ(swing->tracks[0].rotation.size(), 3u);
  EXPECT_FLOAT_EQ(swing->wrap(1.25f), 0.25f);
  EXPECT_EQ(loadAnimationClip("Lift", fixtures())->wrap(5), 2);  // one-shots hold their end

  {
    LogCapture log;
    // Tracks and keys are counted from 0 in the message, so "rotation key 1" is the second key.
    EXPECT_EQ(loadAnimationClip("Broken", fixtures()), nullptr);
    EXPECT_TRUE(log.contains("Broken: track 0 (\"Arm\"): rotation key 1: must be [time, x, y, z]"));
  }
  {
    LogCapture log;
    // A clip that fails makes the whole controller fail, and the message names the controller, the
    // state and the clip.
    EXPECT_EQ(loadAnimatorController("BrokenController", fixtures()), nullptr);
    EXPECT_TRUE(log.contains("BrokenController: state \"Bad\": clip \"Broken\" could not be loaded"));
  }
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"tracks\": [", "bad.json: JSON syntax error at byte"},
      {"{\"tracks\": [{\"path\": \"A\", \"position\": [[1, 0, 0, 0], [0.5, 1, 1, 1]]}]}", "times must start at 0 or later and increase"},
      {"{\"tracks\": [], \"speed\": 2}", "unknown member \"speed\""},
      {"{\"loop\": 1, \"tracks\": []}", "\"loop\" must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    std::string error;
    // parse() works on text in memory; the name is used for messages, so no such file has to
    // exist.
    EXPECT_EQ(AnimationClip::parse(c.text, "bad.json", &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  }
}

// Each text breaks one rule and is sound otherwise, so the message shows which check refused it.
// The one with "Speed", for example, has a valid state and target but never declares that
// parameter. The states name no clip, so a clip that can't be loaded never gets in the way.
TEST(AnimatorController, RejectsBrokenMachines) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"states\": []}", "\"states\" must be a non-empty array"},
      {"{\"states\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}", "state \"A\": is named twice"},
      {"{\"states\": [{\"name\": \"A\", \"next\": \"B\"}]}", "\"next\" must name a state"},
      {"{\"entry\": \"B\", \"states\": [{\"name\": \"A\"}]}", "entry: must name a state"},
      {"{\"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"any\", \"to\": \"A\", \"when\": [[\"Speed\", \"==\", 1]]}]}",
       "must be [declared parameter"},
      {"{\"parameters\": {\"P\": 0}, \"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"any\", \"to\": \"A\", \"when\": [[\"P\", \"~\", 1]]}]}",
       "condition [\"P\",\"~\",1]"},
      {"{\"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"Z\", \"to\": \"A\"}]}", "\"from\" must name states"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    std::string error;
    // The resources are passed along because a controller's states may name clips, which parse()
    // loads from there.
    EXPECT_EQ(AnimatorController::parse(c.text, "ctl.json", fixtures(), &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Matches only at position 0, so the message must begin with the file name and not merely
    // contain it.
    EXPECT_EQ(error.rfind("ctl.json: ", 0), 0u) << error;
  }
}

}  // namespace
