// The world effect components: the reward icon's flight, the two timed
// removals, the spin and the spark burst.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "ui/add_item_anim.h"
#include "ui/cube_die_anim.h"
#include "ui/rotate.h"
#include "ui/spark_burst.h"
#include "ui/time_delete_anim.h"

namespace {

// A binary fraction, so that summed frame times land exactly on the limits.
constexpr float kEffectFrame = 1.0f / 16;

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.addSystem<engine::TweenSystem>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.step(kEffectFrame);
  }
  engine::Scene scene{11};
};

void expectNear(engine::Vec3 a, engine::Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(EffectsTest, ARewardIconPopsScattersFliesToTheCounterAndIsGoneAfterNineTenths) {
  engine::Node* parent = scene.createNode("Game");
  parent->setPosition({5, 5, 0});
  engine::Node* counter = scene.createNode("Gold");
  counter->setPosition({900, 1800, 0});
  const engine::Vec3 start{540, 600, 0};

  engine::Node* icon = scene.createNode("Coin");
  icon->setLocalScale({3, 3, 3});
  auto* anim = icon->addComponent<AddItem_Anim>();
  engine::Handle<engine::Node> handle(icon);
  anim->OnAnimInit(start, counter->position(), parent);
  EXPECT_EQ(icon->parent(), parent);
  expectNear(icon->position(), start, 1e-3f);
  EXPECT_EQ(icon->localScale(), engine::Vec3::zero());

  counter->setPosition({0, 0, 0});  // the flight keeps the end it was given
  frames(5);                        // 0.31 s: scattered, grown, pausing
  ASSERT_TRUE(handle);
  expectNear(icon->localScale(), engine::Vec3::one(), 1e-4f);
  engine::Vec3 scatter = icon->position() - start;
  EXPECT_NEAR(scatter.x, std::round(scatter.x), 1e-2f);
  EXPECT_NEAR(scatter.y, std::round(scatter.y), 1e-2f);
  EXPECT_EQ(scatter.z, 0.0f);

  frames(9);  // 0.875 s: nearly there
  ASSERT_TRUE(handle);
  EXPECT_LT(distance(icon->position(), {900, 1800, 0}), 20.0f);
  frames(1);  // 0.94 s
  EXPECT_FALSE(handle);
}

TEST_F(EffectsTest, TheScatterCoversMinusOffsetUpToButNotIncludingOffset) {
  // Read the draws back from where each icon pauses.
  std::set<int> xs;
  int lowest = 0, highest = 0;
  std::vector<engine::Handle<engine::Node>> icons;
  for (int i = 0; i < 400; ++i) {
    engine::Node* icon = scene.createNode("Coin");
    icon->addComponent<AddItem_Anim>()->OnAnimInit({0, 0, 0}, {0, 0, 0}, nullptr);
    icons.push_back(icon);
  }
  frames(5);
  for (const auto& icon : icons) {
    ASSERT_TRUE(icon);
    for (float v : {icon->position().x, icon->position().y}) {
      int d = static_cast<int>(std::lround(v));
      lowest = std::min(lowest, d);
      highest = std::max(highest, d);
      xs.insert(d);
    }
  }
  EXPECT_GE(lowest, -200);
  EXPECT_LE(highest, 199);
  EXPECT_LT(lowest, -180);
  EXPECT_GT(highest, 180);
  EXPECT_GT(xs.size(), 200u);
}

TEST_F(EffectsTest, TheScatterIsInCanvasUnitsSoItLooksTheSameOnEveryWindow) {
  // The same draws on a 540-wide and a 1080-wide window: half the world units on the first.
  std::vector<engine::Vec3> scatter;
  for (engine::Vec2 window : {engine::Vec2{540, 960}, engine::Vec2{1080, 1920}}) {
    engine::Scene one{11};
    one.addSystem<engine::TweenSystem>();
    engine::Node* root = one.createNode("Canvas");
    root->addComponent<engine::Canvas>()->updateScreen(window);
    engine::Node* icon = one.createNode("Coin");
    icon->addComponent<AddItem_Anim>()->OnAnimInit({0, 0, 0}, {0, 0, 0}, root);
    for (int i = 0; i < 5; ++i) one.step(kEffectFrame);
    scatter.push_back(icon->position() - root->position());
  }
  ASSERT_GT(std::abs(scatter[1].x) + std::abs(scatter[1].y), 1.0f);
  EXPECT_NEAR(scatter[0].x * 2, scatter[1].x, 1e-2f);
  EXPECT_NEAR(scatter[0].y * 2, scatter[1].y, 1e-2f);
}

TEST_F(EffectsTest, AnIconWithoutATweenSystemIsRemovedWithALogLine) {
  engine::Scene bare;
  engine::Node* icon = bare.createNode("Coin");
  engine::Handle<engine::Node> handle(icon);
  engine::LogCapture log;
  icon->addComponent<AddItem_Anim>()->OnAnimInit({1, 2, 3}, {0, 0, 0}, nullptr);
  bare.step(kEffectFrame);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(log.contains("no TweenSystem"));
}

TEST_F(EffectsTest, CubeDieAnimLivesItsTimeFromCreation) {
  struct Case {
    float dieTime;
    int aliveAfter;  // frames it survives
  };
  for (Case c : {Case{0, 0}, Case{0.5f, 7}, Case{0.125f, 1}}) {
    SCOPED_TRACE(c.dieTime);
    engine::Node* piece = scene.createNode("Piece");
    piece->addComponent<Cube_DieAnim>()->dieTime = c.dieTime;
    engine::Handle<engine::Node> handle(piece);
    frames(c.aliveAfter);
    EXPECT_TRUE(handle);
    frames(1);
    EXPECT_FALSE(handle);
  }
}

TEST_F(EffectsTest, TimeDeleteAnimGetsItsFullLifeAgainOnEachActivation) {
  engine::Node* effect = scene.createNode("Burst");
  effect->addComponent<TimeDeleteAnim>();  // 0.5 s
  engine::Handle<engine::Node> handle(effect);
  frames(5);  // 0.31 s
  effect->setActive(false);
  frames(10);  // inactive time does not count
  effect->setActive(true);
  frames(7);  // 0.44 s since the reactivation
  ASSERT_TRUE(handle);
  frames(1);
  EXPECT_FALSE(handle);
}

TEST_F(EffectsTest, RotateSpinsAboutTheWorldVerticalKeepingItsTilt) {
  engine::Node* item = scene.createNode("Item");
  item->setEulerAngles({20, 30, 0});
  item->addComponent<Rotate>();
  frames(1);
  EXPECT_NEAR(item->eulerAngles().y, 30 + 100 * kEffectFrame, 1e-3f);
  frames(15);  // one second in all
  engine::Vec3 angles = item->eulerAngles();
  EXPECT_NEAR(angles.x, 20, 1e-3f);
  EXPECT_NEAR(angles.y, 130, 1e-3f);
  EXPECT_NEAR(angles.z, 0, 1e-3f);
}


TEST_F(EffectsTest, ASparkBurstFlingsItsSparksOutwardAndShrinksThemToNothingEachTimeItIsShown) {
  engine::Node* burst = scene.createNode("Burst");
  engine::Node* spark = scene.createNode("Spark", burst);
  spark->setLocalPosition({0.5f, 0, 0});
  auto* anim = burst->addComponent<SparkBurst>();
  anim->life = 0.5f;
  anim->spread = 4.0f;

  frames(4);  // 0.25 s: half its life, most of the way out, still visible
  float halfway = spark->localPosition().x;
  EXPECT_GT(halfway, 1.0f);
  EXPECT_LT(halfway, 2.0f);
  EXPECT_EQ(spark->localPosition().y, 0.0f);
  EXPECT_GT(spark->localScale().x, 0.5f);
  frames(8);  // past its life: at the full spread and gone to nothing
  EXPECT_NEAR(spark->localPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(spark->localScale().x, 0.0f, 1e-6f);

  burst->setActive(false);  // a pooled burst shown again starts from its first pose
  burst->setActive(true);
  EXPECT_NEAR(spark->localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(spark->localScale().x, 1.0f, 1e-6f);
}

}  // namespace
