// Reward-multiplier targets and glass: the label and the hit zone's spot, the
// stage multiplier and speed bonus from broken targets, a ball on "Ball"
// breaking a target through its hit zone, the pane's pieces under the right
// parent and their life time, and a thin reward row.
#include <gtest/gtest.h>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/store/settings_store.h"
#include "engine/text/text_mesh.h"
#include "match/award_row.h"
#include "match/qrn_award_host.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_glass.h"
#include "match/qrn_mode_1_award_var.h"
#include "match/stage_cache.h"
#include "match_fixture.h"

namespace {

// A stub host stands in for the game mode here, handing targets their glass, their burst effect
// and a speed bonus of 5. The fixture registers it under id 1 before any target is spawned. A hit
// then flows from the target into the config's stage cache, which collects multiplier and speed,
// and to the camera rig, where the burst appears. The remaining tests cover a glass pane's life
// time and the building of a reward row.
class TestHost : public engine::Component, public Qrn_AwardHost {
 public:
  std::shared_ptr<const engine::Template> glass, effect;
  std::shared_ptr<const engine::Template> GetGlassPrefab() const override { return glass; }
  std::shared_ptr<const engine::Template> GetEffectPrefab() const override { return effect; }
  float GetBallAddSpeed() const override { return 5; }
};

class AwardTargetTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    // The binding is static and points at this fixture's own store, so TearDown has to clear it.
    UserData::Bind(&store);
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone());
    // The speed total checked later, 10 from two hits of 5, holds only when counting starts at
    // zero.
    config->stageCache->OnReset_Data();
    host = scene.createNode("Mode_1")->addComponent<TestHost>();
    host->glass = engine::loadTemplate("Prefabs/Targets/Glass");
    // A template with nothing but a name is enough: the tests recognise a burst by it.
    host->effect = engine::Template::parse(R"({"name": "Burst"})", "burst", engine::Resources::shared());
    Qrn_AwardHost::Register(1, host);
    engine::Node* camera = scene.createNode("Camera");
    rig = camera->addComponent<Qrn_CameraShare>();
    // Bursts are looked for under the rig's first child, so Mount0 must be created before Mount1.
    scene.createNode("Mount0", camera);
    scene.createNode("Mount1", camera);
  }
  void TearDown() override {
    // The host belongs to the scene; left registered, it could be found by a later test after it
    // is destroyed.
    Qrn_AwardHost::Unregister(1, host);
    UserData::Bind(nullptr);
  }
  // Spawns a target 2 units up at the given depth, not marked as the row's end, with a material of
  // its own.
  Qrn_Mode_1_AwardVar* Target(float z, float var, float scale = 3) {
    engine::Node* root = Spawn("Prefabs/Targets/AwardTarget");
    root->setPosition({0, 2, z});
    auto* award = root->getComponent<Qrn_Mode_1_AwardVar>();
    award->Init(var, scale, std::make_shared<engine::Material>(), false);
    return award;
  }

  engine::SettingsStore store;
  UI_Config* config = nullptr;
  TestHost* host = nullptr;
  Qrn_CameraShare* rig = nullptr;
};

TEST_F(AwardTargetTest, TheLabelShowsOneDecimalAndTheHitZoneLandsOnTheFace) {
  // 1.25 is exact in binary, so it is a true tie: it must round up to 1.3, where printf's usual
  // round-half-to-even gives 1.2.
  const std::pair<float, const char*> formats[] = {{2, "2.0"}, {1.5f, "1.5"}, {1.25f, "1.3"}, {10, "10.0"}};
  for (auto [value, text] : formats) EXPECT_EQ(Qrn_Duel_AwardVar::FormatVar(value), text);

  Qrn_Mode_1_AwardVar* award = Target(100, 2);
  EXPECT_EQ(award->textMesh->text, "2.0");
  // Repeated calls sample many spots, each of which must stay within x -10..10 and y 0..10 on the
  // face. They also show that Init can be run again on one target and takes a null material; only
  // the last call marks it as the end.
  for (int i = 0; i < 50; ++i) {
    award->Init(1.5f, 4, nullptr, i == 49);
    engine::Vec3 spot = award->m_Target_Obj->localPosition();
    EXPECT_GE(spot.x, -10);
    EXPECT_LE(spot.x, 10);
    EXPECT_GE(spot.y, 0);
    EXPECT_LE(spot.y, 10);
    EXPECT_EQ(spot.z, 0);
  }
  EXPECT_EQ(award->textMesh->text, "1.5");
  EXPECT_EQ(award->m_Target_Obj->localScale(), (engine::Vec3{4, 4, 4}));
  EXPECT_TRUE(award->isEnd);
  EXPECT_FALSE(award->isCollision);
}

TEST_F(AwardTargetTest, ThePaneStandsWhereItsAnchorStoodAndLeadsBackToItsTarget) {
  Qrn_Mode_1_AwardVar* award = Target(148, 2);
  // Taken from the target's own transform, because the anchor no longer stands there: it is
  // expected at the world origin below.
  engine::Vec3 anchorWas = award->node().transformPoint(engine::Vec3{0, 5.5f, 1.0f});
  engine::Node* pane = award->GetGlassObj();
  ASSERT_NE(pane, nullptr);
  EXPECT_NEAR(distance(pane->position(), anchorWas), 0, 1e-4f);
  EXPECT_EQ(award->m_Glass_Tra->position(), engine::Vec3::zero());
  EXPECT_EQ(pane->layer(), engine::Layers::find("Wall"));
  // Pane, anchor, target: two steps up from the pane reach the target it belongs to.
  EXPECT_EQ(pane->parent()->parent(), &award->node());
  // Whole and paused: solid, no countdown.
  StepSeconds(1.5f);
  // An unpaused glass is gone by 1.1 s, so surviving 1.5 s proves the countdown is not running.
  ASSERT_NE(award->GetGlassObj(), nullptr);
  EXPECT_FALSE(pane->getComponent<engine::BoxCollider>()->isTrigger());
}

TEST_F(AwardTargetTest, BrokenTargetsKeepTheBestMultiplierAndAddSpeedEachTime) {
  Qrn_Mode_1_AwardVar* first = Target(100, 1.5f);
  Qrn_Mode_1_AwardVar* second = Target(200, 1.2f);
  first->OnCollisionObj();
  second->OnCollisionObj();
  first->OnCollisionObj();  // a second report of the same target counts nothing
  // The maximum is kept: neither the latest value, 1.2, nor the product, 1.8.
  EXPECT_FLOAT_EQ(config->stageCache->awardVar, 1.5f);
  // Two hits of 5 each; counting the repeated report would make 15.
  EXPECT_FLOAT_EQ(config->stageCache->speedVar, 10);
  EXPECT_TRUE(first->isCollision);
  EXPECT_FALSE(first->m_Target_Obj->activeSelf());
  EXPECT_EQ(rig->node().child(0)->childCount(), 2u);  // one burst per broken target
  EXPECT_EQ(rig->node().child(0)->child(0)->name(), "Burst");
}

TEST_F(AwardTargetTest, ABallInTheHitZoneShattersThePaneIntoPassablePiecesThatGo) {
  Qrn_Mode_1_AwardVar* award = Target(100, 3);
  engine::Node* anchor = award->m_Glass_Tra.get();
  // The handle turns false once the node is destroyed, so it can still be tested after the pane
  // breaks; a raw pointer would dangle.
  engine::Handle<engine::Node> pane(award->GetGlassObj());
  Step();
  engine::Vec3 zone = award->m_Target_Obj->position();

  engine::Node* stray = scene.createNode("Stray");  // not a ball: ignored
  stray->addComponent<engine::SphereCollider>();
  // Kinematic, so it stays where it is put instead of falling out of the zone.
  stray->addComponent<engine::RigidBody>()->setKinematic(true);
  stray->setPosition(zone);
  Step(2);
  EXPECT_FALSE(award->isCollision);

  engine::Node* ball = scene.createNode("Ball");
  ball->setLayer(engine::Layers::index("Ball"));
  ball->addComponent<engine::SphereCollider>()->setTrigger(true);
  ball->addComponent<engine::RigidBody>()->setKinematic(true);
  // The ball spends a step 3 units short of the zone first, so that moving it in is a fresh
  // contact.
  ball->setPosition(zone - engine::Vec3{0, 0, 3});
  Step();
  ball->setPosition(zone);
  Step(2);
  ASSERT_TRUE(award->isCollision);
  EXPECT_FLOAT_EQ(config->stageCache->awardVar, 3);
  EXPECT_FALSE(pane);  // the whole pane is gone, its pieces stand in its place
  ASSERT_GE(anchor->childCount(), 2u);
  for (const auto& piece : anchor->children()) {
    EXPECT_EQ(piece->layer(), engine::Layers::find("Wall"));
    auto* glass = piece->getComponent<Qrn_Glass>();
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->IsStart());
    // The whole pane was solid; its pieces are triggers, so a ball can pass through them.
    EXPECT_TRUE(piece->getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_LT(piece->getComponent<engine::BoxCollider>()->size().x, 24);
  }
  // Longer than a piece lives. The anchor itself remains, only emptied.
  StepSeconds(1.2f);
  EXPECT_EQ(anchor->childCount(), 0u);
}

TEST_F(AwardTargetTest, AGlassThatIsNotPausedGoesAfterItsLifeTime) {
  engine::Handle<engine::Node> pane(Spawn("Prefabs/Targets/Glass"));
  auto* glass = pane->getComponent<Qrn_Glass>();
  // Spawned directly and never paused, a glass is passable and counting down from the start.
  EXPECT_TRUE(pane->getComponent<engine::BoxCollider>()->isTrigger());
  // The two waits bracket the life time between 0.9 and 1.1 s.
  StepSeconds(0.9f);
  EXPECT_TRUE(pane);
  StepSeconds(0.2f);
  EXPECT_FALSE(pane);

  engine::Node* other = Spawn("Prefabs/Targets/Glass");
  glass = other->getComponent<Qrn_Glass>();
  glass->collisionType = static_cast<CollisionType>(7);  // no such kind: the volume is left alone
  glass->OnPause();
  EXPECT_TRUE(other->getComponent<engine::BoxCollider>()->isTrigger());
  // Pausing still stops the countdown even though the unknown kind leaves the collider as it was.
  EXPECT_FALSE(glass->IsStart());
}

TEST(AwardRowTest, ThinRowsStillGiveATargetToEndOn) {
  auto red = std::make_shared<engine::Material>();
  engine::LogCapture log;
  // With no multipliers the row still holds one target, worth 1 and marked as the end, and a
  // message is logged.
  auto empty = AwardRow::Build({}, {}, {});
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].awardVar, 1);
  EXPECT_TRUE(empty[0].isEnd);
  EXPECT_TRUE(log.contains("awardVars is empty"));

  // The multipliers set the row's length. The single size and material are reused for the places
  // that lack their own, so the third target gets size 4 and red.
  auto shortRow = AwardRow::Build({1.5f, 2, 3}, {4}, {red});
  ASSERT_EQ(shortRow.size(), 3u);
  EXPECT_EQ(shortRow[2].scale, 4);
  EXPECT_EQ(shortRow[2].material, red);
  EXPECT_FALSE(shortRow[1].isEnd);
  EXPECT_TRUE(shortRow[2].isEnd);
  EXPECT_TRUE(log.contains("3 multipliers but 1 sizes"));
}

}  // namespace
