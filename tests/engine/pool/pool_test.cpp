// Object pools: preloading, reuse, fresh spawns, culling, the cap, and safe
// failure on missing templates and foreign objects.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/pool/pool_group.h"
#include "engine/pool/poolable.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// The tests drive a PoolGroup and its ObjectPools with one small template: a Crate root with a
// MeshRenderer and a Lid child. Crate counts its life-cycle and pool hooks in statics shared by
// all instances, which the fixture zeroes before each test. The fixture builds the template, the
// scene and the group; the tests then spawn, alter and despawn instances and compare hooks, counts
// and node identity. Culling and destruction happen only as the scene is stepped, so tests that
// look for them must run frames first.
class Crate : public Component, public Poolable {
 public:
  int hp = 3;
  Rgba tint{0.5f, 0.5f, 0.5f, 1};
  // Points at a node of the same tree, so each instance needs it redirected to its own Lid when it
  // is copied or reset.
  Handle<Node> m_Lid_Obj;
  // Run-time counts, not fields.
  static inline int created = 0, enables = 0, spawned = 0, despawned = 0;

  // The fields listed here are the ones the freshness test overwrites and expects back at their
  // template values.
  template <class Table>
  static void describeFields(Table& t) {
    t.field("hp", &Crate::hp);
    t.field("tint", &Crate::tint);
    t.field("m_Lid_Obj", &Crate::m_Lid_Obj);
  }

  // Never finishes by itself, so a running count of zero after a despawn proves that parking the
  // instance stopped it.
  Sequence IIdle() {
    for (;;) co_await nextFrame();
  }

  void onSpawned() override { ++spawned; }
  void onDespawned() override { ++despawned; }

 protected:
  void onCreate() override { ++created; }
  // Runs again at each reuse, unlike onCreate, and so starts a new idle sequence every time the
  // instance comes back.
  void onEnable() override {
    ++enables;
    startSequence(IIdle());
  }
};

class PoolTest : public ::testing::Test {
 protected:
  // The tree has to be complete, with material and lid reference set, before std::move hands the
  // root to the Template. The counters are zeroed before that, so a later created count of 0 also
  // shows that building the template ran no onCreate.
  PoolTest() {
    ComponentRegistry::global().add<Crate>("PoolTest_Crate");
    ComponentRegistry::global().add<MeshRenderer>("MeshRenderer");
    Crate::created = Crate::enables = Crate::spawned = Crate::despawned = 0;
    auto root = std::make_unique<Node>("Crate");
    auto* crate = root->addComponent<Crate>();
    renderer = root->addComponent<MeshRenderer>();
    renderer->setSharedMaterial(material);
    Node* lid = root->addChild(std::make_unique<Node>("Lid"));
    lid->setLocalPosition({0, 1, 0});
    crate->m_Lid_Obj = lid;
    crateTemplate = std::make_shared<Template>("Prefabs/Crate", std::move(root));
    group = scene.createNode("Pools")->addComponent<PoolGroup>();
  }

  static PoolSettings settings(int preload) {
    PoolSettings s;
    s.preloadAmount = preload;
    return s;
  }
  static InstantiateOptions at(Vec3 position) {
    InstantiateOptions o;
    o.position = position;
    return o;
  }

  // Each frame is 0.1 s, so ten frames make one second of pool or tween time.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) scene.step(0.1f);
  }

  Scene scene;
  // Relies on scene being declared above it, since members are initialised in order of
  // declaration.
  TweenSystem* tweens = scene.addSystem<TweenSystem>();
  std::shared_ptr<Material> material = std::make_shared<Material>();
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<const Template> crateTemplate;
  PoolGroup* group = nullptr;
};

}  // namespace

TEST_F(PoolTest, PreloadsParkedInstancesAndReusesThem) {
  ObjectPool* pool = group->addPool(crateTemplate, settings(3));
  ASSERT_NE(pool, nullptr);
  // Asking again without settings returns the existing pool and leaves its three preloaded
  // instances as they are.
  EXPECT_EQ(group->addPool(crateTemplate), pool) << "one pool per template";
  EXPECT_EQ(pool->despawnedCount(), 3u);
  EXPECT_EQ(Crate::created, 0) << "parked instances are inactive: no hooks yet";
  EXPECT_EQ(scene.tickingCount(), 1u);  // the group itself

  Node* anchor = scene.createNode("Anchor");
  anchor->setPosition({1, 0, 0});
  // The position given is in world space: under an anchor at x = 1, a local reading would put the
  // instance at x = 6.
  Node* a = group->spawn(crateTemplate, anchor, at({5, 0, 0}));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), anchor);
  EXPECT_EQ(a->position(), (Vec3{5, 0, 0}));
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(Crate::created, 1);
  EXPECT_EQ(Crate::enables, 1);
  EXPECT_EQ(Crate::spawned, 1);
  EXPECT_EQ(pool->despawnedCount(), 2u);
  EXPECT_EQ(pool->spawnedCount(), 1u);

  // The tween lasts 1 s and only 0.1 s passes before the despawn, so it cannot have ended by
  // running out.
  Tween moving = tween::moveLocal(a, {9, 9, 9}, 1.0f);
  run(1);
  EXPECT_EQ(scene.runningSequenceCount(), 1u);
  EXPECT_TRUE(moving.isActive());

  EXPECT_TRUE(group->despawn(a));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(a->isDescendantOf(&group->node()));
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
  EXPECT_EQ(scene.tickingCount(), 1u);
  EXPECT_FALSE(moving.isActive()) << "no tweens on a parked instance";
  EXPECT_EQ(Crate::despawned, 1);

  Node* b = group->spawn("Crate");  // by template name
  EXPECT_EQ(b, a) << "the newest parked instance is reused";
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(b->localPosition(), Vec3::zero()) << "the template's pose when none is given";
  EXPECT_EQ(Crate::created, 1);
  EXPECT_EQ(Crate::enables, 2);
  EXPECT_EQ(group->pool("Prefabs/Crate"), pool);

  // Two instances were never taken out and one returns, which makes three again: the reuse created
  // nothing extra.
  group->despawnAll();
  EXPECT_EQ(pool->spawnedCount(), 0u);
  EXPECT_EQ(pool->despawnedCount(), 3u);
}

TEST_F(PoolTest, SpawnsAsFreshAsANewCopy) {
  // No pool was added beforehand; the first spawn sets one up for the template.
  Node* a = group->spawn(crateTemplate);
  auto* crate = a->getComponent<Crate>();
  Node* lid = a->find("Lid");
  Node* stranger = scene.createNode("stranger");
  // Each kind of state is disturbed in turn: described fields, the enabled flag, the child's pose,
  // activity and name, the layer, and the material. The lid reference is even pointed outside the
  // instance.
  crate->hp = 0;
  crate->tint = Rgba::black();
  crate->m_Lid_Obj = stranger;
  crate->setEnabled(false);
  lid->setLocalPosition({4, 4, 4});
  lid->setActive(false);
  lid->setName("Broken");
  a->setLayer(3);
  a->getComponent<MeshRenderer>()->material().color = {1, 0, 0, 1};
  group->despawn(a);

  Node* b = group->spawn(crateTemplate);
  // The checks below mean something only if this is the same node, reset in place. That is also
  // why the old lid pointer can still be used.
  ASSERT_EQ(b, a);
  crate = b->getComponent<Crate>();
  EXPECT_EQ(crate->hp, 3);
  EXPECT_EQ(crate->tint, (Rgba{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(crate->enabled());
  EXPECT_EQ(crate->m_Lid_Obj.get(), b->find("Lid")) << "references point into the instance, not the template";
  EXPECT_EQ(lid->name(), "Lid");
  EXPECT_EQ(lid->localPosition(), (Vec3{0, 1, 0}));
  EXPECT_TRUE(lid->activeInHierarchy());
  EXPECT_EQ(b->layer(), 0);
  auto* spawnedRenderer = b->getComponent<MeshRenderer>();
  EXPECT_EQ(spawnedRenderer->sharedMaterial(), material) << "shares the template's material again";
  EXPECT_EQ(material->color, Rgba::white()) << "the earlier write went to the instance's own copy";

  // A tree changed at run time cannot be trusted to reset: it is replaced.
  scene.createNode("extra", b);
  group->despawn(b);
  Handle<Node> old = b;
  Node* c = group->spawn(crateTemplate);
  EXPECT_NE(c, b);
  EXPECT_NE(c->find("Lid"), nullptr);
  // Destruction waits for the end of the frame, so the handle to the replaced node is tested only
  // after a step.
  run(1);
  EXPECT_FALSE(old);
}

TEST_F(PoolTest, CullsParkedInstancesAboveTheLimit) {
  PoolSettings culling = settings(0);
  // Keep two parked, and once a second remove at most one above that.
  culling.cullAbove = 2;
  culling.cullDelay = 1;
  culling.cullMaxPerPass = 1;
  ObjectPool* pool = group->addPool(crateTemplate, culling);
  std::vector<Handle<Node>> made;
  for (int i = 0; i < 5; ++i) made.emplace_back(pool->spawn());
  group->despawnAll();
  EXPECT_EQ(pool->despawnedCount(), 5u);
  // Nine frames are 0.9 s, just short of the first pass.
  run(9);
  EXPECT_EQ(pool->despawnedCount(), 5u);
  run(1);  // one second: one pass, one instance
  EXPECT_EQ(pool->despawnedCount(), 4u);
  EXPECT_FALSE(made[0]) << "the longest parked goes first, destroyed at the end of the frame";
  // Three more seconds allow three passes, but two are enough to go from 4 to 2, and the limit
  // stops the third.
  run(30);
  EXPECT_EQ(pool->despawnedCount(), 2u);
  // A handle turns false once its node is destroyed, so this shows that the culled nodes are gone
  // and not merely dropped from the pool's count.
  EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const Handle<Node>& h) { return bool(h); }), 2);
}

TEST_F(PoolTest, CapRefusesOrRecyclesTheOldest) {
  LogCapture log;
  PoolSettings cap = settings(0);
  cap.limitInstances = true;
  cap.limitAmount = 2;
  ObjectPool* capped = group->addPool(crateTemplate, cap);
  EXPECT_NE(capped->spawn(), nullptr);
  EXPECT_NE(capped->spawn(), nullptr);
  EXPECT_EQ(capped->spawn(), nullptr);
  EXPECT_TRUE(log.contains("cap"));

  // The second case needs its own template, because adding a pool for the crate again would return
  // the capped one.
  auto root = std::make_unique<Node>("Ball");
  root->addComponent<Crate>();
  auto ballTemplate = std::make_shared<Template>("Prefabs/Ball", std::move(root));
  cap.limitFifo = true;
  ObjectPool* fifo = group->addPool(ballTemplate, cap);
  Node* first = fifo->spawn();
  fifo->spawn();
  // With the limit of two reached, the first instance is taken back and spawned again, so the
  // count stays at 2 where the other pool returned null.
  Node* third = fifo->spawn();
  EXPECT_EQ(third, first) << "the oldest one comes back";
  EXPECT_EQ(fifo->spawnedCount(), 2u);
}

TEST_F(PoolTest, MissingTemplatesAndForeignObjectsAreSafe) {
  LogCapture log;
  EXPECT_EQ(group->spawn(std::shared_ptr<const Template>()), nullptr);
  EXPECT_EQ(group->spawn(std::shared_ptr<const Template>()), nullptr);
  EXPECT_EQ(group->addPool(std::shared_ptr<const Template>()), nullptr);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "reported once";

  Resources resources(std::filesystem::temp_directory_path() / "aa_pool_test_missing");
  EXPECT_EQ(group->addPool("Prefabs/Missing", {}, resources), nullptr);
  // The first failure is logged; asking for the same path again must fail without adding a line.
  size_t lines = log.lines().size();
  EXPECT_TRUE(log.contains("Prefabs/Missing"));
  EXPECT_EQ(group->addPool("Prefabs/Missing", {}, resources), nullptr);
  EXPECT_EQ(log.lines().size(), lines);

  EXPECT_EQ(group->spawn("Nothing"), nullptr);
  Node* stranger = scene.createNode("stranger");
  // A node from elsewhere is refused and left active, so a mistaken despawn does not switch it
  // off.
  EXPECT_FALSE(group->despawn(stranger));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(log.contains("did not come from"));

  Node* a = group->spawn(crateTemplate);
  EXPECT_TRUE(group->despawn(a));
  // Returning an instance twice still reports success, with a log line, and the pool goes on
  // owning it while it is parked.
  EXPECT_TRUE(group->despawn(a));
  EXPECT_TRUE(log.contains("already back"));
  EXPECT_TRUE(group->pools().front()->owns(*a));
}
