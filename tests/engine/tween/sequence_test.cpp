// Sequences: placement (append, join, insert, intervals, callbacks), timing
// of loops, nesting, ownership of the tweens put in, and quiet stops.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

// Builds timelines on scene nodes, advances the scene in fixed steps and compares node values and
// callback counts with figures worked out by hand. A sequence is assembled first, by chained calls
// that place tweens, gaps and callbacks on its timeline, and nothing moves until the scene is
// stepped. Expected values therefore depend on the total number of steps taken so far in a test,
// so adding or removing a step shifts the checks after it. The later tests cover tweens handed
// over to a sequence, and sequences that stop because a target dies or is killed.
constexpr float kStep = 0.1f;

}  // namespace

TEST_F(TweenTest, ScatterPauseFlyKeepsItsTiming) {
  // A reward icon: scatter by an offset while popping up, hang, fly to the counter.
  Node* coin = scene.createNode("coin");
  coin->setLocalScale(Vec3::zero());
  int completed = 0;
  TweenSequence s = tween::sequence(coin);
  // The timeline is 0 to 0.2 s scatter, 0.2 to 0.4 s pause, 0.4 to 0.9 s fly. The scale is
  // inserted at 0 and ends at 0.2 s, inside the existing length, so it delays nothing that was
  // appended.
  s.append(tween::moveBy(coin, {2, 1, 0}, 0.2f).ease(Ease::InOutQuad))
      .appendInterval(0.2f)
      .append(tween::move(coin, {10, 0, 0}, 0.5f).ease(Ease::InOutQuad))
      .insert(0, tween::scale(coin, 1.0f, 0.2f).ease(Ease::InQuad))
      .onComplete([&] { ++completed; });
  scene.step(kStep);
  EXPECT_NEAR(coin->position().x, 1, 1e-4f);  // in-out quad at half-way
  EXPECT_NEAR(coin->localScale().x, 0.25f, 1e-4f);
  scene.step(kStep);
  EXPECT_EQ(coin->position(), (Vec3{2, 1, 0}));
  EXPECT_EQ(coin->localScale(), Vec3::one());
  run(2, kStep);  // the pause
  EXPECT_EQ(coin->position(), (Vec3{2, 1, 0}));
  run(3, kStep);  // 0.7 s: the fly is under way, from where the scatter ended
  // At 0.7 s the fly has run 0.3 of its 0.5 s, a fraction of 0.6. In-out quad turns that into
  // 0.68, so x is near 2 + 8 * 0.68 = 7.44; the bounds just need it to be between the two ends.
  EXPECT_GT(coin->position().x, 2);
  EXPECT_LT(coin->position().x, 10);
  EXPECT_EQ(completed, 0);
  run(2, kStep);  // 0.9 s
  EXPECT_EQ(coin->position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.isActive());
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenTest, JoinInsertAndCallbacksLandAtTheirTimes) {
  Node* n = scene.createNode("n");
  std::vector<std::pair<std::string, double>> fired;
  // The returned callback copies the label pointer but refers to the vector, so the vector has to
  // outlive the sequence's callbacks. It records game time to show which frame a callback ran in.
  auto mark = [&](const char* what) { return [&fired, what, this] { fired.emplace_back(what, scene.time().gameTime); }; };
  tween::sequence(scene)
      .appendCallback(mark("begin"))
      .append(tween::moveLocal(n, {1, 0, 0}, 0.4f).ease(Ease::Linear))
      .join(tween::scale(n, 2.0f, 0.2f).ease(Ease::Linear))  // starts with the move
      .appendCallback(mark("moved"))
      .insertCallback(0.25f, mark("quarter"))
      .append(tween::moveLocal(n, {3, 0, 0}, 0.2f).ease(Ease::Linear).onComplete(mark("second")))
      .onComplete(mark("end"));
  run(2, kStep);
  EXPECT_NEAR(n->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(n->localScale().x, 2);
  run(5, kStep);
  EXPECT_EQ(n->localPosition().x, 3);
  // Times are those of the frame that reached the callback, not its place on the timeline. "begin"
  // sits at 0 but fires in the first step, at 0.1; "quarter" sits at 0.25 and fires at 0.3. At 0.6
  // the tween's own completion comes before the sequence's.
  const std::vector<std::pair<std::string, double>> expected = {
      {"begin", 0.1}, {"quarter", 0.3}, {"moved", 0.4}, {"second", 0.6}, {"end", 0.6}};
  ASSERT_EQ(fired.size(), expected.size());
  for (size_t i = 0; i < fired.size(); ++i) {
    EXPECT_EQ(fired[i].first, expected[i].first);
    EXPECT_NEAR(fired[i].second, expected[i].second, 1e-4) << fired[i].first;
  }
}

TEST_F(TweenTest, SequenceLoopsReplayTheTimeline) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<int, float>> samples;  // (steps of 0.1 s, x)
    float end;
    int callbacks;  // the callback placed at 0.5 s
  };
  // One play lasts 1.0 s, or 10 steps. In the yoyo case step 13 is 0.3 s into the backward play,
  // which is 0.7 s on the timeline: 1 + 0.2 / 0.5 = 1.4. The callback at 0.5 s is passed once in
  // each direction, hence 2.
  const Case cases[] = {
      {"restart", LoopType::Restart, 2, {{5, 1}, {12, 0.4f}, {15, 1}, {17, 1.4f}}, 2, 2},
      {"yoyo", LoopType::Yoyo, 2, {{10, 2}, {13, 1.4f}, {15, 1}, {18, 0.4f}}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = scene.createNode(c.name);
    int callbacks = 0;
    TweenSequence s = tween::sequence(n)
                          .append(tween::moveLocal(n, {1, 0, 0}, 0.5f).ease(Ease::Linear))
                          .appendCallback([&] { ++callbacks; })
                          .append(tween::moveLocal(n, {2, 0, 0}, 0.5f).ease(Ease::Linear))
                          .loops(c.loops, c.type);
    // Counts the steps already run, so samples must be listed in ascending order.
    int at = 0;
    for (auto [steps, x] : c.samples) {
      run(steps - at, kStep);
      at = steps;
      EXPECT_NEAR(n->localPosition().x, x, 1e-4f) << "after " << steps * kStep << " s";
    }
    run(c.loops * 10 - at, kStep);
    EXPECT_EQ(n->localPosition().x, c.end);
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(callbacks, c.callbacks);
  }
}

TEST_F(TweenTest, IncrementalSequenceMovesEachTweenOnByItsOwnChange) {
  Node* n = scene.createNode("n");
  TweenSequence s = tween::sequence(n)
                        .append(tween::moveLocal(n, {1, 0, 0}, 0.5f).ease(Ease::Linear))
                        .append(tween::scale(n, 2.0f, 0.5f).ease(Ease::Linear))
                        .loops(3, LoopType::Incremental);
  // Two full plays add 2 to x, and 0.3 s of the third adds 0.6. The scale gains 1 per play and
  // starts from 1, so it stands at 3 and waits for its half of the play.
  run(23, kStep);  // play 2, 0.3 s in
  EXPECT_NEAR(n->localPosition().x, 2.6f, 1e-4f);
  EXPECT_NEAR(n->localScale().x, 3, 1e-4f);
  run(7, kStep);
  EXPECT_EQ(n->localPosition().x, 3);
  EXPECT_EQ(n->localScale().x, 4);
  EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, NestedSequencesPlayInsideTheirParent) {
  Node* a = scene.createNode("a");
  Node* b = scene.createNode("b");
  TweenSequence inner = tween::sequence(scene);
  inner.append(tween::moveLocal(b, {1, 0, 0}, 0.2f).ease(Ease::Linear))
      .append(tween::moveLocal(b, {1, 1, 0}, 0.2f).ease(Ease::Linear))
      .loops(2, LoopType::Yoyo);
  TweenSequence outer = tween::sequence(scene);
  // The inner sequence counts with both its plays, 2 * 0.4 s. It runs from 0.3 to 1.1 s, and the
  // interval stretches the outer one to 1.2 s.
  outer.append(tween::moveLocal(a, {1, 0, 0}, 0.3f).ease(Ease::Linear)).append(inner).appendInterval(0.1f);
  run(3, kStep);
  EXPECT_EQ(a->localPosition().x, 1);
  EXPECT_EQ(b->localPosition(), Vec3::zero());
  run(4, kStep);  // 0.7 s: the inner sequence's first play is done
  EXPECT_NEAR(distance(b->localPosition(), {1, 1, 0}), 0, 1e-4f);
  run(4, kStep);  // 1.1 s: played back
  EXPECT_EQ(b->localPosition(), Vec3::zero());
  EXPECT_TRUE(outer.isActive()) << "the interval at the end still runs";
  scene.step(kStep);
  EXPECT_FALSE(outer.isActive());
  EXPECT_FALSE(inner.isActive());
}

TEST_F(TweenTest, OnlyFreshTweensGoIntoASequence) {
  Node* n = scene.createNode("n");
  Tween old = tween::moveLocal(n, {1, 0, 0}, 1.0f);
  // One step is enough to make the tween no longer fresh. The refused append leaves it running on
  // its own.
  scene.step(kStep);
  LogCapture log;
  TweenSequence s = tween::sequence(scene);
  s.append(old);
  EXPECT_TRUE(log.contains("fresh"));
  s.append(s);
  EXPECT_TRUE(log.contains("itself"));
  EXPECT_TRUE(old.isActive());
  Tween child = tween::scale(n, 2.0f, 0.5f);
  s.append(child);
  child.kill();  // it belongs to the sequence now
  EXPECT_TRUE(log.contains("stop the sequence"));
  // Both results matter: the scale reaches 2 because the child's kill was refused, and x reaches 1
  // because the rejected tween kept its own clock.
  run(10, kStep);
  EXPECT_EQ(n->localScale().x, 2);
  EXPECT_EQ(n->localPosition().x, 1);
}

TEST_F(TweenTest, SequenceStopsQuietlyWhenAnyTargetIsDestroyed) {
  Node* owner = scene.createNode("owner");
  Node* a = scene.createNode("a");
  Node* b = scene.createNode("b");
  int calls = 0;
  TweenSequence owned = tween::sequence(owner)
                            .append(tween::moveLocal(a, {1, 0, 0}, 0.5f))
                            .appendCallback([&] { ++calls; })
                            .onComplete([&] { ++calls; });
  TweenSequence shared = tween::sequence(scene)
                             .append(tween::moveLocal(a, {1, 0, 0}, 0.5f))
                             .append(tween::moveLocal(b, {1, 0, 0}, 0.5f))
                             .onComplete([&] { ++calls; })
                             .onKill([&] { ++calls; });
  scene.step(kStep);
  scene.destroy(owner);
  scene.destroy(b);  // only in the second half of `shared`
  // Runs past both ends, 0.5 s and 1.0 s, so a callback that survived would have been counted.
  // Even the kill callback stays silent when a target is destroyed.
  run(12, kStep);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(owned.isActive());
  EXPECT_FALSE(shared.isActive());
}

TEST_F(TweenTest, KillingATargetStopsTheSequencesHoldingIt) {
  Node* a = scene.createNode("a");
  Node* b = scene.createNode("b");
  int completed = 0;
  TweenSequence s = tween::sequence(scene)
                        .append(tween::moveLocal(a, {1, 0, 0}, 0.5f))
                        .append(tween::moveLocal(b, {1, 0, 0}, 0.5f))
                        .onComplete([&] { ++completed; });
  scene.step(kStep);
  // The count is of sequences stopped, here 1, although b's tween has not begun. Completing
  // applies to the whole timeline: a lands on its end too, and the completion callback runs once.
  EXPECT_EQ(tween::kill(b, true), 1);
  EXPECT_FALSE(s.isActive());
  EXPECT_EQ(a->localPosition().x, 1);
  EXPECT_EQ(b->localPosition().x, 1);
  EXPECT_EQ(completed, 1);
}
