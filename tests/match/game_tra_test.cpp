// Scene anchors and the object pool: clearing the anchors at the end of the
// frame (the mode anchor untouched, what is made after clearing kept), and
// per-template pools made once and spawned by index, name and template.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "match/obj_pool.h"
#include "match/qrn_game_tra.h"
#include "match_fixture.h"

namespace {

// Checks the scene anchors and the object pool as components on nodes of the fixture's scene.
// Destruction is deferred, so a cleared node still counts as a child until Step runs a frame, and
// the anchor test reads the child counts on both sides of a Step. The pool test needs a Step first
// as well, since that turns objTra_List into pools; templates added later join the same list and
// group.
class GameTraTest : public match_test::MatchFixture {};

TEST_F(GameTraTest, InitClearsEveryAnchorButTheModeAtTheEndOfTheFrame) {
  engine::Node* root = scene.createNode("Game");
  auto* tra = root->addComponent<Qrn_GameTra>();
  EXPECT_EQ(Qrn_GameTra::instance, tra);
  tra->m_Scene_Tra = scene.createNode("SceneTra", root);
  tra->m_Problem_Tra = scene.createNode("ProblemTra", root);
  tra->m_Ball_Tra = scene.createNode("BallTra", root);
  tra->m_Effect_Tra = scene.createNode("EffectTra", root);
  tra->m_Mode_Tra = scene.createNode("ModeTra", root);
  for (int i = 0; i < 3; ++i) scene.createNode("Gate", tra->m_Problem_Tra.get());
  for (int i = 0; i < 2; ++i) scene.createNode("Target", tra->m_Problem_Tra.get());
  scene.createNode("Track", tra->m_Scene_Tra.get());
  scene.createNode("Ball", tra->m_Ball_Tra.get());
  scene.createNode("Mode_1", tra->m_Mode_Tra.get());

  tra->Init();
  EXPECT_EQ(tra->m_Problem_Tra->childCount(), 5u);  // marked, not yet gone
  // Init marks the children present at the call, here three gates and two targets. A node added
  // before the frame ends must survive it.
  engine::Node* fresh = scene.createNode("NewGate", tra->m_Problem_Tra.get());
  Step();
  ASSERT_EQ(tra->m_Problem_Tra->childCount(), 1u);
  EXPECT_EQ(tra->m_Problem_Tra->child(0), fresh);
  EXPECT_EQ(tra->m_Scene_Tra->childCount(), 0u);
  EXPECT_EQ(tra->m_Ball_Tra->childCount(), 0u);
  EXPECT_EQ(tra->m_Mode_Tra->childCount(), 1u);
  tra->OnInit_Mode();
  Step();
  EXPECT_EQ(tra->m_Mode_Tra->childCount(), 0u);
}

TEST_F(GameTraTest, ThePoolMakesOnePoolPerTemplateAndSpawnsByIndexNameAndTemplate) {
  auto glass = engine::loadTemplate("Prefabs/Targets/Glass");
  auto marker = engine::loadTemplate("Prefabs/Track/StartPoint");
  engine::Node* holder = scene.createNode("Pool");
  auto* pool = holder->addComponent<ObjPool>();
  // The null entry gets no pool but keeps its place in the list: marker, null and glass give a
  // size of 3 with only 2 pools.
  pool->objTra_List = {marker, nullptr};
  Step();  // pools are made before the first frame
  EXPECT_EQ(pool->PoolCount(), 1u);
  pool->OnAddPool(glass);
  pool->OnAddPool(glass);
  EXPECT_EQ(pool->PoolCount(), 2u);
  EXPECT_EQ(pool->objTra_List.size(), 3u);
  ASSERT_NE(pool->poolGroup.get(), nullptr);
  EXPECT_EQ(pool->poolGroup->pools().size(), 2u);

  engine::Node* anchor = scene.createNode("Anchor");
  anchor->setPosition({0, 0, 50});
  // With true the object stays at the world origin although its parent stands at z 50. With false,
  // below, its local zero is kept and the anchor's position shows through.
  engine::Node* byIndex = pool->GetPoolObj(0, anchor, true);
  ASSERT_NE(byIndex, nullptr);
  EXPECT_EQ(byIndex->name(), "StartPoint");
  EXPECT_EQ(byIndex->parent(), anchor);
  EXPECT_EQ(byIndex->position(), engine::Vec3::zero());  // world position kept
  engine::Node* byName = pool->GetPoolObj("Glass", anchor, false);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->position(), (engine::Vec3{0, 0, 50}));  // local pose kept
  EXPECT_NE(pool->GetPoolObj(*glass), nullptr);
  pool->OnDespawnAll();
  EXPECT_FALSE(byIndex->activeInHierarchy());

  engine::LogCapture log;
  EXPECT_EQ(pool->GetPoolObj(9), nullptr);
  EXPECT_TRUE(log.contains("no pooled template at index 9"));
}

}  // namespace
