// The physics comparison scene, run through the engine's scene step and
// through bare Bullet with the same trigger-entry diffing: spheres dropped in
// rows onto a ground box among 50 trigger boxes, 600 steps of 0.02 s, at 300
// and 900 spheres. The two sides run in turn, each from a fresh world, so a
// busy machine slows both alike; each figure is the median of the runs.
//
//   physics_compare [runs]    (default 7)
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// Simulates one scene on two sides and compares time and trigger counts. runEngine builds it from
// nodes and components, runBare from a Bare that holds the Bullet world, and both take positions
// from sphereStart and triggerAt, so the layouts match. Each run sets up its world before the
// clock starts and returns a Result with milliseconds per step and trigger entries. main pairs the
// runs, keeps a ratio for each pair and prints the medians.
constexpr int kTriggers = 50;
constexpr int kSteps = 600;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.25f;
constexpr float kGravity = -9.8f;

// Layers of 15, 1.2 apart in x and 0.8 in y, both wider than the 0.5 diameter, so no two spheres
// start overlapping. Sphere 16 starts at x = 1 * 1.2 - 9 = -7.8, y = 1.8, z = (112 % 11) * 1.1 - 6
// = -3.8.
Vec3 sphereStart(int i) {
  return {static_cast<float>(i % 15) * 1.2f - 9.0f, 1.0f + static_cast<float>(i / 15) * 0.8f,
          static_cast<float>((7 * i) % 11) * 1.1f - 6.0f};
}
// Ten columns by five rows; 49 lands at x = 9, z = 4. With a height of 1.6, a centre at 0.8 rests
// the box on the ground's top at y = 0.
Vec3 triggerAt(int j) { return {static_cast<float>(j % 10) * 2.0f - 9.0f, 0.8f, static_cast<float>(j / 10) * 2.5f - 6.0f}; }

struct Result {
  double msPerStep = 0;
  long entries = 0;
};

// --- the engine ---

class EntryCounter : public Component {
 public:
  // Must be set before the first entry, as onTriggerEnter writes through it unchecked; the counter
  // belongs to runEngine.
  long* entries = nullptr;

 protected:
  void onTriggerEnter(Node&) override { ++*entries; }
};

Result runEngine(int spheres) {
  // Declared before the scene, so it outlives the components that point to it.
  long entries = 0;
  auto scene = std::make_unique<Scene>(1);
  PhysicsWorld& world = PhysicsWorld::install(*scene);
  world.setGravity({0, kGravity, 0});
  Node* ground = scene->createNode("Ground");
  ground->setPosition({0, -0.5f, 0});
  ground->addComponent<BoxCollider>()->setSize({100, 1, 100});
  for (int j = 0; j < kTriggers; ++j) {
    Node* t = scene->createNode("Trigger");
    t->setPosition(triggerAt(j));
    auto* box = t->addComponent<BoxCollider>();
    box->setSize({1.6f, 1.6f, 1.6f});
    box->setTrigger(true);
    t->addComponent<EntryCounter>()->entries = &entries;  // one count per entry: the trigger's side
  }
  for (int i = 0; i < spheres; ++i) {
    Node* s = scene->createNode("Sphere");
    s->setPosition(sphereStart(i));
    auto* rb = s->addComponent<RigidBody>();
    rb->setFriction(0.5f);  // Bullet's defaults
    rb->setAngularDrag(0);
    s->addComponent<SphereCollider>()->setRadius(kRadius);
  }
  scene->step(0);  // starts the components; no physics step yet
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  for (int n = 0; n < kSteps; ++n) scene->step(kStep);
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return {seconds * 1000 / kSteps, entries};
}

// --- bare Bullet ---

struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Members are built in declaration order, so the four objects passed here must stay above the
  // world.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet takes half extents: 50, 0.5, 50 is the engine side's 100 by 1 by 100 ground.
  btBoxShape groundShape{btVector3(50, 0.5f, 50)};
  btBoxShape triggerShape{btVector3(0.8f, 0.8f, 0.8f)};
  btSphereShape sphereShape{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  using Pair = std::pair<const void*, const void*>;
  // touching holds the last step's trigger pairs, sorted and without duplicates, as the binary
  // searches need; now is scratch space.
  std::vector<Pair> touching, now;

  explicit Bare(int spheres) {
    world.setGravity(btVector3(0, kGravity, 0));
    auto addStatic = [this](btCollisionShape* shape, btVector3 at, int flags) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      o->setUserIndex(flags ? 1 : 0);  // 1: a trigger
      world.addCollisionObject(o.get());
      statics.push_back(std::move(o));
    };
    addStatic(&groundShape, btVector3(0, -0.5f, 0), 0);
    for (int j = 0; j < kTriggers; ++j) {
      Vec3 p = triggerAt(j);
      addStatic(&triggerShape, btVector3(p.x, p.y, p.z), btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btVector3 inertia;
    // A solid sphere of mass 1 gives 0.4 * 0.25 * 0.25 = 0.025 about each axis, shared by all the
    // bodies.
    sphereShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < spheres; ++i) {
      Vec3 p = sphereStart(i);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphereShape, inertia);
      // With no motion state, the body takes its starting place from here.
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      auto b = std::make_unique<btRigidBody>(info);
      // Sweeping starts once a body moves more than 0.25 in a step, which at 0.02 s is 12.5 units
      // a second, reached after a fall of about 8 units.
      b->setCcdMotionThreshold(0.25f);
      b->setCcdSweptSphereRadius(0.2f);
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
  }

  // The engine's rule: a pair begins when a point is at or inside the surface
  // and lasts while its manifold keeps any point; entries are new trigger pairs.
  long diffTriggers() {
    now.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (a->getUserIndex() != 1 && b->getUserIndex() != 1) continue;
      // A manifold can exist for boxes that overlap only in the broadphase, with no points yet.
      if (m->getNumContacts() == 0) continue;
      // Ordering the two addresses gives a pair the same key whichever body the manifold lists
      // first.
      Pair key = std::less<>()(a, b) ? Pair{a, b} : Pair{b, a};
      bool deep = false;
      for (int j = 0; j < m->getNumContacts() && !deep; ++j) deep = m->getContactPoint(j).getDistance() <= 0;
      // A point at distance 0.01 keeps a pair already in touching but does not begin a new one.
      if (deep || std::binary_search(touching.begin(), touching.end(), key)) now.push_back(key);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    long entries = 0;
    // Counts before the swap, while touching is still the previous step: {A, B} followed by {B, C}
    // gives one entry, C.
    for (const Pair& key : now) entries += !std::binary_search(touching.begin(), touching.end(), key);
    touching.swap(now);
    return entries;
  }
};

Result runBare(int spheres) {
  Bare bare(spheres);
  long entries = 0;
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  for (int n = 0; n < kSteps; ++n) {
    // Zero substeps makes Bullet take one step of exactly kStep, with no leftover time carried
    // over.
    bare.world.stepSimulation(kStep, 0, kStep);
    entries += bare.diffTriggers();
  }
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return {seconds * 1000 / kSteps, entries};
}

// Needs at least one value, and sorts its own copy. An even count gives the upper middle: {1, 2,
// 3, 4} gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, which becomes one run, so median never gets an
  // empty list.
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::printf("physics comparison scene: %d steps of %.2f s, %d triggers, median of %d runs each side, interleaved\n",
              kSteps, kStep, kTriggers, runs);
  std::printf("%8s  %16s  %14s  %15s  %13s  %7s  %s\n", "spheres", "engine ms/step", "bare ms/step", "engine entries",
              "bare entries", "ratio", "goal");
  for (int spheres : {300, 900}) {
    std::vector<double> engine, bare, ratios;
    long engineEntries = 0, bareEntries = 0;
    for (int r = 0; r < runs; ++r) {
      // Alternate which side goes first, so that neither always meets a warm cache.
      Result e, b;
      if (r % 2 == 0) {
        e = runEngine(spheres);
        b = runBare(spheres);
      } else {
        b = runBare(spheres);
        e = runEngine(spheres);
      }
      engine.push_back(e.msPerStep);
      bare.push_back(b.msPerStep);
      // The ratio is taken within a pair of neighbouring runs, so the printed one need not equal
      // the ratio of the two medians.
      ratios.push_back(e.msPerStep / b.msPerStep);
      // Overwritten each time: the table shows the last run's entries, not a sum.
      engineEntries = e.entries;
      bareEntries = b.entries;
    }
    std::printf("%8d  %16.4f  %14.4f  %15ld  %13ld  %6.3fx  <= %.2fx\n", spheres, median(engine), median(bare),
                engineEntries, bareEntries, median(ratios), spheres <= 300 ? 1.05 : 1.10);
  }
  return 0;
}
