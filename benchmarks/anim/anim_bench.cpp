// Animation costs: a frame of the animation step for 50 characters running
// with both hands held on IK goals, the way a crowded duel scene looks.
#include <benchmark/benchmark.h>

#include "engine/anim/anim_registry.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

class HoldHands : public Component, public IkListener {
 public:
  void onAnimatorIK(Animator& a) override {
    Node& n = node();
    a.setIkPositionWeight(IkGoal::RightHand, 1);
    a.setIkRotationWeight(IkGoal::RightHand, 1);
    a.setIkPosition(IkGoal::RightHand, n.transformPoint({0.3f, 1.2f, 0.35f}));
    a.setIkRotation(IkGoal::RightHand, n.rotation());
    a.setIkPositionWeight(IkGoal::LeftHand, 1);
    a.setIkPosition(IkGoal::LeftHand, n.transformPoint({-0.3f, 1.2f, 0.35f}));
  }
};

void BM_Animate50CharactersWithIk(benchmark::State& state) {
  registerAnimModule();
  Scene scene;
  auto* system = scene.addSystem<AnimatorSystem>();
  auto prefab = loadTemplate("Prefabs/Characters/Character");
  for (int i = 0; i < 50; ++i) {
    Node* c = instantiate(scene, prefab.get());
    c->setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
    c->addComponent<HoldHands>();
    auto* animator = c->getComponent<Animator>();
    animator->setInteger("AnimState", 1);
    animator->speed = 1.5f;
  }
  for (int i = 0; i < 30; ++i) scene.step(1.0f / 60);  // past the fades
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    // The animation step alone, as the frame runs it.
    system->animate(scene);
  }
  state.counters["animators"] = static_cast<double>(system->animatorCount());
}
BENCHMARK(BM_Animate50CharactersWithIk)->Unit(benchmark::kMicrosecond);

}  // namespace
