// One physics step of 300 small dynamic balls (continuous collision on)
// dropped on a ground box among 50 trigger boxes, through the engine (pose
// push, step, write-back, pair diffing, event delivery) and through bare
// Bullet set up the same way; and one ray cast. Every run replays the same
// 3-second drop, so both sides do the same work.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// Builds the same drop twice, as an engine scene and as a plain Bullet world, from shared
// constants and start positions. The step benchmarks put the balls back at the start of every drop
// and then advance one step per iteration, so a cost is compared over the same fall, landing and
// rest. Changing a size, position or material on one side only would make the comparison
// meaningless. The ray cast uses the engine scene alone, after one full drop.
constexpr int kBalls = 300;
constexpr int kTriggers = 50;
constexpr int kStepsPerDrop = 150;
constexpr float kRadius = 0.25f;
constexpr float kStep = 0.02f;

// Fills a grid of 15 by 20, exactly the 300 balls, at seven heights from 2 to 5.6. Ball 37 is in
// column 7, row 2, height 2, so it starts at (0, 3.2, -8). Neighbours are 1 apart and 0.5 wide, so
// none touch at the start.
Vec3 ballStart(int i) {
  int x = i % 15, z = (i / 15) % 20;
  return {x * 1.0f - 7.0f, 2.0f + static_cast<float>(i % 7) * 0.6f, z * 1.0f - 10.0f};
}
// Ten columns 1.5 apart and five rows 4 apart; trigger 23 is at (-2.5, 0.5, -1). Centred at 0.5, a
// box one unit high stands on the ground's top at 0.
Vec3 triggerPos(int i) { return {(i % 10) * 1.5f - 7.0f, 0.5f, (i / 10) * 4.0f - 9.0f}; }

class Counter : public Component {
 public:
  int events = 0;

 protected:
  void onTriggerEnter(Node&) override { ++events; }
  void onContactBegin(const Contact&) override { ++events; }
};

struct EngineScene {
  Scene scene;
  // Must stay below scene, since members are initialised in order of declaration and install needs
  // a finished scene.
  PhysicsWorld& world = PhysicsWorld::install(scene);
  std::vector<RigidBody*> balls;
  std::vector<Counter*> counters;
  int events() const {
    int n = 0;
    for (const Counter* c : counters) n += c->events;
    return n;
  }

  EngineScene() {
    Node* ground = scene.createNode("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({40, 1, 40});
    for (int i = 0; i < kTriggers; ++i) {
      Node* t = scene.createNode("Trigger");
      t->setPosition(triggerPos(i));
      auto* c = t->addComponent<BoxCollider>();
      c->setTrigger(true);
      counters.push_back(t->addComponent<Counter>());
    }
    for (int i = 0; i < kBalls; ++i) {
      Node* b = scene.createNode("Ball");
      b->setPosition(ballStart(i));
      auto* rb = b->addComponent<RigidBody>();
      b->addComponent<SphereCollider>()->setRadius(kRadius);
      counters.push_back(b->addComponent<Counter>());
      balls.push_back(rb);
    }
  }
  // Puts back poses and speeds but not the event counts, which go on adding up over the drops; the
  // interleaved benchmark divides them by the number of drops.
  void reset() {
    for (int i = 0; i < kBalls; ++i) {
      balls[static_cast<size_t>(i)]->teleport(ballStart(i), Quat::identity());
      balls[static_cast<size_t>(i)]->setVelocity({});
      balls[static_cast<size_t>(i)]->setAngularVelocity({});
    }
  }
};

struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Takes pointers to the four members above, so those have to be declared before it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet takes half extents, so this is the engine side's 40 by 1 by 40 ground.
  btBoxShape groundShape{btVector3(20, 0.5f, 20)};
  btBoxShape triggerShape{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ballShape{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> balls;

  BareScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // With this off, Bullet refreshes bounds only for active objects. The ground and triggers are
    // added asleep below, so they cost no refresh in each step.
    world.setForceUpdateAllAabbs(false);
    auto addStatic = [this](btCollisionShape* shape, btVector3 at, int flags) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      o->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      statics.push_back(std::move(o));
    };
    addStatic(&groundShape, btVector3(0, -0.5f, 0), 0);
    for (int i = 0; i < kTriggers; ++i) {
      Vec3 p = triggerPos(i);
      addStatic(&triggerShape, btVector3(p.x, p.y, p.z), btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btVector3 inertia;
    ballShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kBalls; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ballShape, inertia);
      auto b = std::make_unique<btRigidBody>(info);
      // The swept test applies only when a ball moves more than 0.125 in one step, which at 0.02 s
      // means faster than 6.25 units a second. Balls dropped from the upper heights pass that
      // before they land.
      b->setCcdMotionThreshold(kRadius * 0.5f);
      b->setCcdSweptSphereRadius(kRadius * 0.8f);
      b->setFriction(0.6f);
      b->setDamping(0, 0.05f);
      world.addRigidBody(b.get());
      balls.push_back(std::move(b));
    }
    reset();
  }
  void reset() {
    for (int i = 0; i < kBalls; ++i) {
      Vec3 p = ballStart(i);
      btRigidBody& b = *balls[static_cast<size_t>(i)];
      btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      b.setWorldTransform(t);
      // Bullet keeps a separate pose for interpolation; setting both leaves nothing of the last
      // drop behind.
      b.setInterpolationWorldTransform(t);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      // Balls that came to rest may have been put to sleep and would hang at their start positions
      // if not woken.
      b.activate(true);
    }
  }
};

template <class World, class Step>
void runDrops(benchmark::State& state, World& w, Step step) {
  int n = 0;
  for (auto _ : state) {
    // True for iterations 0, 150, 300 and so on, so the first one also starts from a reset, and
    // the reset is kept off the clock.
    if (n++ % kStepsPerDrop == 0) {
      state.PauseTiming();
      w.reset();
      state.ResumeTiming();
    }
    step();
  }
}

void BM_BareBulletStep(benchmark::State& state) {
  BareScene w;
  // Zero substeps makes Bullet advance once by exactly the time given, instead of saving up time
  // for fixed steps.
  runDrops(state, w, [&w] { w.world.stepSimulation(kStep, 0, kStep); });
}

void BM_EngineSceneStep(benchmark::State& state) {
  EngineScene w;
  runDrops(state, w, [&w] { w.scene.step(kStep); });
}

void BM_EnginePhysicsTick(benchmark::State& state) {
  EngineScene w;
  // Calls the physics world directly, so the difference from the scene step is what the rest of
  // the frame costs.
  runDrops(state, w, [&w] { w.world.physicsTick(w.scene, kStep); });
}

// Both worlds stepped in turn, so that a busy machine slows both alike; the
// counters give each side's mean step and the engine's overhead in percent.
void BM_EngineOverBareInterleaved(benchmark::State& state) {
  BareScene bare;
  EngineScene eng;
  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0, engineSeconds = 0;
  int n = 0;
  for (auto _ : state) {
    // No pause is needed here: the time reported is the one set by hand from t0 to t2, and the
    // resets come before t0.
    if (n++ % kStepsPerDrop == 0) {
      bare.reset();
      eng.reset();
    }
    auto t0 = Clock::now();
    bare.world.stepSimulation(kStep, 0, kStep);
    auto t1 = Clock::now();
    eng.world.physicsTick(eng.scene, kStep);
    auto t2 = Clock::now();
    bareSeconds += std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["engine_us"] = engineSeconds / n * 1e6;
  state.counters["overhead_pct"] = (engineSeconds / bareSeconds - 1) * 100;
  // Divides rounding up, so a drop that was begun counts as one: 1500 steps are 10 drops, 151
  // would be 2.
  state.counters["events_per_drop"] = static_cast<double>(eng.events()) / ((n + kStepsPerDrop - 1) / kStepsPerDrop);
}

void BM_RayCast(benchmark::State& state) {
  EngineScene w;
  for (int i = 0; i < kStepsPerDrop; ++i) w.scene.step(kStep);
  float x = 0;
  for (auto _ : state) {
    auto hit = w.world.raycast({x, 5, 0.3f}, {0, -1, 0}, 10);
    benchmark::DoNotOptimize(hit);
    // Moves the ray along x so that successive casts meet different balls and gaps; once past 6 it
    // starts again at -6.
    x = x > 6 ? -6 : x + 0.37f;
  }
}

}  // namespace

// Ten whole drops, 1500 steps, so that the busy landing and the quiet end weigh the same in every
// run.
BENCHMARK(BM_BareBulletStep)->Iterations(kStepsPerDrop * 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSceneStep)->Iterations(kStepsPerDrop * 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhysicsTick)->Iterations(kStepsPerDrop * 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineOverBareInterleaved)->Iterations(kStepsPerDrop * 10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCast);
