// Single tweens: exact landing, timing of delays and loops, the frame a tween
// starts in, killing, destroyed targets, time scale and the kinds of value.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

// Runs single tweens on a scene stepped by hand and checks values, handle state and callback order
// after a known amount of time. A tween is configured by chained calls right after it is made,
// then the tween system advances it as the scene steps. Landings are compared exactly, while
// values in mid-flight get a small tolerance. Several tests also check the system's count of
// active tweens, so that finished, killed or orphaned ones are shown to have been dropped. Later
// tests make or kill tweens from callbacks, pause them, and cover rotations, text and missing
// targets.
constexpr float kFrame = 1.0f / 60;

// Collects what a tween's callbacks report, in order.
struct Journal {
  // The callbacks hold this object's address, so a journal must stay in place for as long as its
  // tween can still report.
  std::vector<std::string> lines;
  void attach(Tween& t) {
    t.onStart([this] { lines.push_back("start"); })
        .onUpdate([this] { lines.push_back("update"); })
        .onComplete([this] { lines.push_back("complete"); })
        .onKill([this] { lines.push_back("kill"); });
  }
  size_t count(const std::string& what) const { return std::count(lines.begin(), lines.end(), what); }
};

// Makes a tween in its first frame tick.
class Spawner : public Component {
 public:
  // Has to be set before the first step that ticks this component, since that tick uses it.
  Node* target = nullptr;
  bool made = false;

 protected:
  void onUpdate() override {
    // Without this guard a new tween would be made each frame, all competing for the same
    // position.
    if (made) return;
    made = true;
    tween::moveLocal(target, {10, 0, 0}, 1.0f).ease(Ease::Linear);
  }
};

}  // namespace

TEST_F(TweenTest, LandsExactlyOnTheEndWithEveryEase) {
  const Vec3 start{0.1f, 0.2f, 0.3f};
  const Vec3 end{1.7f, -2.3f, 5.9f};
  std::vector<Node*> nodes;
  for (size_t i = 0; i < kEaseCount; ++i) {
    Node* n = scene.createNode(easeName(static_cast<Ease>(i)));
    n->setPosition(start);
    tween::move(n, end, 0.5f).ease(static_cast<Ease>(i));
    nodes.push_back(n);
  }
  run(10, kFrame);
  // At 10 of 30 frames no ease may be on the end yet. This keeps the exact check below from
  // passing on tweens that simply jumped there.
  for (Node* n : nodes) EXPECT_NE(n->position(), end) << n->name();
  run(20, kFrame);  // 30 frames of 1/60 s: exactly the duration, give or take rounding
  for (Node* n : nodes) EXPECT_EQ(n->position(), end) << n->name();
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenTest, EveryKindOfTweenLandsExactly) {
  Node* n = scene.createNode("n");
  auto* renderer = n->addComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>();
  renderer->setSharedMaterial(shared);
  float value = 0.25f;
  Vec2 v2{1, 1};
  const Quat turn = Quat::euler({10, 200, 30});
  // Eases that overshoot or bounce are mixed in on purpose: the last write must be the end value
  // itself, not a curve result close to it.
  tween::moveLocal(n, {3.3f, 1.1f, -7.7f}, 0.3f);
  tween::rotate(n, turn, 0.3f).ease(Ease::OutBack);
  tween::scale(n, 2.2f, 0.3f).ease(Ease::OutElastic);
  tween::color(renderer, {0.3f, 0.6f, 0.9f, 1}, 0.3f);
  tween::to<float>(n, [&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.3f);
  // Takes its start as an argument and has no getter, so the value {1, 1} held by the variable
  // plays no part.
  tween::fromTo<Vec2>(n, [&](Vec2 v) { v2 = v; }, {0, 5}, {9.9f, -0.1f}, 0.3f).ease(Ease::InOutBounce);
  // 20 frames are about 0.33 s, a little past the 0.3 s duration.
  run(20, kFrame);
  EXPECT_EQ(n->localPosition(), (Vec3{3.3f, 1.1f, -7.7f}));
  EXPECT_EQ(n->rotation(), turn.normalized());  // as the node stores it
  EXPECT_EQ(n->localScale(), (Vec3{2.2f, 2.2f, 2.2f}));
  EXPECT_EQ(renderer->material().color, (Rgba{0.3f, 0.6f, 0.9f, 1}));
  // The renderer was given a shared material. Tweening its colour must not tint other users of
  // that material.
  EXPECT_EQ(shared->color, Rgba::white()) << "the tween writes the renderer's own copy";
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(v2, (Vec2{9.9f, -0.1f}));

  tween::fade(renderer, 0, 0.2f);
  run(15, kFrame);
  EXPECT_EQ(renderer->material().color.a, 0.0f);
}

TEST_F(TweenTest, FirstAdvanceIsTheFrameAfterCreationWithOutQuadByDefault) {
  Node* n = scene.createNode("n");
  tween::moveLocal(n, {10, 0, 0}, 1.0f);
  EXPECT_EQ(n->localPosition().x, 0);
  scene.step(0.1f);
  // One step of 0.1 s already counts in full. Out-quad at 0.1 is 1 - 0.9 * 0.9 = 0.19, so x is
  // about 1.9.
  EXPECT_NEAR(n->localPosition().x, 10 * evaluateEase(Ease::OutQuad, 0.1f), 1e-4f);

  // Made during frame 2's ticks: it first moves in frame 3, by frame 3's time.
  Node* m = scene.createNode("m");
  auto* spawner = scene.createNode("spawner")->addComponent<Spawner>();
  spawner->target = m;
  scene.step(0.1f);
  EXPECT_TRUE(spawner->made);
  // The spawner's tween exists by now but has not used this frame's time, otherwise x would be 1
  // here and 2 after the next step.
  EXPECT_EQ(m->localPosition().x, 0);
  scene.step(0.1f);
  EXPECT_NEAR(m->localPosition().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, LoopsKeepTheirTiming) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<int, float>> samples;  // (tenths of seconds, x)
    float end;
  };
  // A moment on the boundary belongs to the play that begins there: at 1.0 s restart shows 0, not
  // 10. Yoyo shows 10 there, as its backward play starts from the far end. Two yoyo plays finish
  // at the start, one finishes at the end, and three incremental plays add up to 30.
  const Case cases[] = {
      {"restart", 2, LoopType::Restart, {{3, 3}, {7, 7}, {10, 0}, {13, 3}, {17, 7}}, 10},
      {"yoyo", 2, LoopType::Yoyo, {{5, 5}, {10, 10}, {13, 7}, {15, 5}}, 0},
      {"yoyo once", 1, LoopType::Yoyo, {{5, 5}}, 10},
      {"incremental", 3, LoopType::Incremental, {{5, 5}, {15, 15}, {25, 25}}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = scene.createNode(c.name);
    int completed = 0;
    Tween t = tween::moveLocal(n, {10, 0, 0}, 1.0f).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] { ++completed; });
    int at = 0;
    for (auto [tenths, x] : c.samples) {
      run(tenths - at, 0.1f);
      at = tenths;
      EXPECT_NEAR(n->localPosition().x, x, 1e-4f) << "at " << tenths * 0.1f << " s";
      // Samples must lie before the last play's end, because the tween is expected to be active at
      // each of them.
      EXPECT_TRUE(t.isActive());
    }
    run(c.loops * 10 - at, 0.1f);
    EXPECT_EQ(n->localPosition().x, c.end);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsGoOnUntilKilled) {
  Node* n = scene.createNode("n");
  Tween t = tween::moveLocal(n, {10, 0, 0}, 1.0f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
  // Plays count from 0, so even ones run forward and odd ones run backward.
  run(115, 0.1f);  // 11.5 s: play 11 (odd), half-way back
  EXPECT_TRUE(t.isActive());
  EXPECT_NEAR(n->localPosition().x, 5, 1e-4f);
  // Completing an endless tween lands on the end of the play under way (backward: the start).
  t.complete();
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(n->localPosition().x, 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Node* n = scene.createNode("n");
  Journal journal;
  Tween t = tween::moveLocal(n, {10, 0, 0}, 1.0f).ease(Ease::Linear).delay(0.5f);
  journal.attach(t);
  run(4, 0.1f);
  EXPECT_TRUE(journal.lines.empty());
  n->setLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  // The start is read as the delay runs out, giving 4 + 0.1 * 6 = 4.6. A start read at creation
  // would give 1 instead.
  run(2, 0.1f);                    // 0.6 s: 0.1 s into the move
  EXPECT_NEAR(n->localPosition().x, 4.6f, 1e-4f);
  run(10, 0.1f);
  EXPECT_EQ(n->localPosition().x, 10);
  EXPECT_EQ(journal.lines.front(), "start");
  // The frame that ends the delay counts as an update even with no progress yet: 0.5, 0.6 and so
  // on up to 1.5 s make 11.
  EXPECT_EQ(journal.count("update"), 11u);  // frames from 0.5 s to 1.5 s
  EXPECT_EQ(journal.count("complete"), 1u);
  EXPECT_EQ(journal.lines.back(), "kill");  // after complete
}

TEST_F(TweenTest, KillingStopsAtOnce) {
  Node* a = scene.createNode("a");
  Node* b = scene.createNode("b");
  Journal ja, jb;
  Tween ta = tween::moveLocal(a, {10, 0, 0}, 1.0f);
  Tween tb = tween::moveLocal(b, {10, 0, 0}, 1.0f);
  ja.attach(ta);
  jb.attach(tb);
  run(3, 0.1f);
  // A plain kill leaves the node wherever it is, so this mid-flight position is what later frames
  // must still show.
  Vec3 held = a->localPosition();
  ta.kill();
  EXPECT_FALSE(ta.isActive());
  tb.kill(true);  // complete: lands on the end first
  EXPECT_EQ(b->localPosition().x, 10);
  run(5, 0.1f);
  EXPECT_EQ(a->localPosition(), held);
  EXPECT_EQ(ja.count("complete"), 0u);
  EXPECT_EQ(ja.lines.back(), "kill");
  EXPECT_EQ(jb.count("complete"), 1u);
  EXPECT_EQ(jb.lines.back(), "kill");
  ta.kill();  // a dead handle does nothing
  // Chained setters on a dead handle must also be harmless and still return something that can be
  // chained on.
  ta.ease(Ease::InBack).pause();
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenTest, KillByTargetTakesTheNodeAndItsComponents) {
  Node* n = scene.createNode("n");
  Node* other = scene.createNode("other");
  auto* renderer = n->addComponent<MeshRenderer>();
  Tween move = tween::moveLocal(n, {1, 0, 0}, 1.0f);
  tween::scale(n, 2.0f, 1.0f);
  Tween fade = tween::fade(renderer, 0, 1.0f);
  Tween elsewhere = tween::moveLocal(other, {1, 0, 0}, 1.0f);
  scene.step(0.1f);
  // Killing by component is narrow: it takes the fade alone and leaves the node's own tweens
  // running.
  EXPECT_EQ(tween::kill(renderer), 1);
  EXPECT_FALSE(fade.isActive());
  EXPECT_TRUE(move.isActive());
  // Killing by node takes the two tweens left on it. The fade is already gone and is not counted
  // again.
  EXPECT_EQ(tween::kill(n, true), 2);
  EXPECT_EQ(n->localScale(), (Vec3{2, 2, 2}));
  EXPECT_TRUE(elsewhere.isActive());
  EXPECT_EQ(tween::killAll(scene), 1);
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
  Node* n = scene.createNode("n");
  auto* renderer = n->addComponent<MeshRenderer>();
  Node* keep = scene.createNode("keep");
  auto* keptRenderer = keep->addComponent<MeshRenderer>();
  Journal journal;
  Tween t = tween::moveLocal(n, {10, 0, 0}, 1.0f);
  journal.attach(t);
  Tween fade = tween::fade(keptRenderer, 0, 1.0f);
  Tween onRemoved = tween::fade(renderer, 0, 1.0f);
  run(2, 0.1f);
  size_t before = journal.lines.size();
  // Takes down the move and also the fade on the node's renderer, since the component dies with
  // its node.
  scene.destroy(n);
  // Here the node survives and just the component goes, which must be enough to stop the fade.
  scene.destroy(keptRenderer);  // a component target on its own
  LogCapture log;
  run(20, 0.1f);  // far past the end
  // An unchanged count means not even "kill" was reported, unlike an explicit kill, which does
  // report it.
  EXPECT_EQ(journal.lines.size(), before) << "no callback after the target is gone";
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(fade.isActive());
  EXPECT_FALSE(onRemoved.isActive());
  // Nothing may be logged either: losing a target is a normal end for a tween, not a fault.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
  Node* game = scene.createNode("game");
  Node* real = scene.createNode("real");
  tween::moveLocal(game, {10, 0, 0}, 1.0f).ease(Ease::Linear);
  tween::moveLocal(real, {10, 0, 0}, 1.0f).ease(Ease::Linear).useRealTime();
  scene.step(0.1f);
  scene.setTimeScale(0);
  run(3, 0.1f);
  EXPECT_NEAR(game->localPosition().x, 1, 1e-4f);
  EXPECT_NEAR(real->localPosition().x, 4, 1e-4f);
  scene.setTimeScale(0.5f);
  // Two frames at half speed give game time 0.1 s and real time 0.2 s, so one node moves by 1 and
  // the other by 2.
  run(2, 0.1f);
  EXPECT_NEAR(game->localPosition().x, 2, 1e-4f);
  EXPECT_NEAR(real->localPosition().x, 6, 1e-4f);

  // Sequences follow their own clock: the advert panel's runs on real time.
  Node* panel = scene.createNode("panel");
  int shown = 0;
  tween::sequence(panel)
      .append(tween::scale(panel, 2.0f, 0.2f))
      .appendCallback([&] { ++shown; })
      .useRealTime();
  // With game time stopped, the panel can only finish if both its tween and its callback follow
  // real time.
  scene.setTimeScale(0);
  run(3, 0.1f);
  EXPECT_EQ(panel->localScale().x, 2);
  EXPECT_EQ(shown, 1);
}

TEST_F(TweenTest, ZeroDurationLandsAtItsFirstAdvance) {
  Node* n = scene.createNode("n");
  int completed = 0;
  Tween t = tween::moveLocal(n, {5, 0, 0}, 0).onComplete([&] { ++completed; });
  // Zero length does not mean at creation: the value is written by the first step, so there is
  // still time to chain options.
  EXPECT_EQ(n->localPosition().x, 0);
  scene.step(kFrame);
  EXPECT_EQ(n->localPosition().x, 5);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.isActive());

  tween::moveLocal(n, {7, 0, 0}, 0).delay(0.2f);
  // The delay of 0.2 s is 12 frames. 11 frames fall short of it and 13 are past it, which keeps
  // the check away from rounding at the exact frame.
  run(11, kFrame);
  EXPECT_EQ(n->localPosition().x, 5);
  run(2, kFrame);
  EXPECT_EQ(n->localPosition().x, 7);

  // A play of no length repeated without end would never use up a frame's time, so it has to stop
  // after landing.
  Tween endless = tween::moveLocal(n, {8, 0, 0}, 0).loops(-1);
  scene.step(kFrame);
  EXPECT_EQ(n->localPosition().x, 8);
  EXPECT_FALSE(endless.isActive()) << "endless loops of nothing end at once";

  LogCapture log;
  tween::moveLocal(n, {9, 0, 0}, -1);  // bad length: lands at once, with a warning
  // The warning comes when the tween is made, but the value still waits for the next step like any
  // zero-length tween.
  EXPECT_TRUE(log.contains("duration"));
  scene.step(kFrame);
  EXPECT_EQ(n->localPosition().x, 9);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
  Node* n = scene.createNode("n");
  Node* m = scene.createNode("m");
  Tween victim = tween::moveLocal(m, {10, 0, 0}, 1.0f);
  Tween made;
  int updates = 0;
  // Declared before it is assigned so that the lambda can refer to the variable and find the
  // finished handle when it runs.
  Tween self;
  self = tween::moveLocal(n, {10, 0, 0}, 1.0f).onUpdate([&] {
    ++updates;
    victim.kill();
    // The callback carries on after killing its own tween, so what it captured must stay valid
    // until it returns.
    self.kill();  // itself, from its own callback
    made = tween::scale(n, 3.0f, 0.1f).ease(Ease::Linear);
    tween::killAll(scene, false);  // kills `made` too before it ever runs
    // Made after the mass kill, so it is the one that survives. It grows from 1 to 3 in 0.1 s: 2
    // after one more step of 0.05 s, 3 after two.
    made = tween::scale(n, 3.0f, 0.1f).ease(Ease::Linear);
  });
  scene.step(0.05f);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(victim.isActive());
  EXPECT_FALSE(self.isActive());
  EXPECT_TRUE(made.isActive());
  EXPECT_EQ(n->localScale(), Vec3::one()) << "made during the walk: waits for the next frame";
  scene.step(0.05f);
  EXPECT_NEAR(n->localScale().x, 2, 1e-4f);
  scene.step(0.05f);
  EXPECT_EQ(n->localScale().x, 3);
  EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Node* n = scene.createNode("n");
  Tween t = tween::moveLocal(n, {10, 0, 0}, 1.0f).ease(Ease::Linear);
  run(2, 0.1f);
  t.pause();
  EXPECT_FALSE(t.isPlaying());
  // A paused tween is not playing but still active, so its handle can resume it.
  EXPECT_TRUE(t.isActive());
  run(5, 0.1f);
  EXPECT_NEAR(n->localPosition().x, 2, 1e-4f);
  t.play();
  run(3, 0.1f);
  // Paused time is not caught up: 2 frames before and 3 after give 5, although 10 frames have
  // passed.
  EXPECT_NEAR(n->localPosition().x, 5, 1e-4f);
}

TEST_F(TweenTest, RotationsTakeTheShortPathUnlessTurnedBy) {
  Node* door = scene.createNode("door");
  door->setEulerAngles({0, 350, 0});
  tween::rotate(door, Vec3{0, 10, 0}, 1.0f).ease(Ease::Linear);
  run(5, 0.1f);
  // Half-way through 20 degrees across 0, not 170 degrees the long way.
  EXPECT_LT(angleBetween(door->rotation(), Quat::identity()), 0.05f);

  Node* wheel = scene.createNode("wheel");
  Node* spoke = scene.createNode("spoke", wheel);
  wheel->setEulerAngles({0, 30, 0});
  // An end orientation cannot express this turn, since 720 degrees equals no turn at all. The
  // relative form has to keep the angle itself: a quarter of the time gives 180 degrees. The local
  // rotation is checked, so the turning parent has no effect on it.
  tween::rotateLocalBy(spoke, {0, 720, 0}, 2.0f).ease(Ease::Linear);
  tween::rotateBy(wheel, {0, 270, 0}, 1.0f).ease(Ease::Linear);
  run(5, 0.1f);
  EXPECT_LT(angleBetween(spoke->localRotation(), Quat::euler({0, 180, 0})), 0.05f);
  EXPECT_LT(angleBetween(wheel->rotation(), Quat::euler({0, 165, 0})), 0.05f);  // 30 + 135: the long way
  run(15, 0.1f);
  EXPECT_LT(angleBetween(spoke->localRotation(), Quat::identity()), 0.05f);
  EXPECT_LT(angleBetween(wheel->rotation(), Quat::euler({0, 300, 0})), 0.05f);

  // Incremental plays of a rotation go on turning from where the last ended.
  Node* crank = scene.createNode("crank");
  tween::rotateLocal(crank, Vec3{0, 90, 0}, 0.5f).loops(3, LoopType::Incremental);
  // Three plays of 0.5 s take 15 frames and add 90 degrees each, ending at 270.
  run(15, 0.1f);
  EXPECT_LT(angleBetween(crank->localRotation(), Quat::euler({0, 270, 0})), 0.05f);
}

TEST_F(TweenTest, WorldMovesUnderAParentAndRelativeMoves) {
  Node* parent = scene.createNode("parent");
  parent->setPosition({5, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  Node* child = scene.createNode("child", parent);
  // The target is a world position, so the parent's offset and quarter turn have to be undone.
  // That conversion rounds, hence the tolerance below.
  tween::move(child, {0, 0, 3}, 0.5f);
  run(40, kFrame);
  EXPECT_NEAR(distance(child->position(), {0, 0, 3}), 0, 1e-5f);

  Node* n = scene.createNode("n");
  n->setPosition({1, 1, 1});
  tween::moveBy(n, {2, -1, 0}, 0.5f);
  run(40, kFrame);
  // The offset is added to the position the node had: 1 + 2, 1 - 1 and 1 + 0.
  EXPECT_EQ(n->position(), (Vec3{3, 0, 1}));
}

TEST_F(TweenTest, TextTweenKeepsTags) {
  Node* label = scene.createNode("label");
  std::string text = "85%";
  std::vector<std::string> seen;
  tween::text(label, [&] { return text; }, [&](const std::string& s) { text = s; seen.push_back(s); },
              "<b>100</b>%", 1.0f)
      .ease(Ease::Linear);
  run(10, 0.1f);
  EXPECT_EQ(text, "<b>100</b>%");
  // Of four visible characters, two are replaced from half-way on. "10" keeps its bold tags closed
  // and is followed by what remains of "85%" after two characters.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "<b>10</b>%"), seen.end());
  for (const std::string& s : seen) EXPECT_EQ(std::count(s.begin(), s.end(), '<'), std::count(s.begin(), s.end(), '>')) << s;
}

TEST_F(TweenTest, MissingTargetGivesAnInertTween) {
  LogCapture log;
  Tween t = tween::move(nullptr, {1, 1, 1}, 1.0f).ease(Ease::InQuad).onComplete([] { FAIL(); });
  EXPECT_FALSE(t.isActive());
  // Asking an inert tween to complete must not run its completion callback, which would fail the
  // test.
  t.kill(true);
  Node prototype("prototype");  // outside any scene
  EXPECT_FALSE(tween::scale(&prototype, 2.0f, 1.0f).isActive());
  // One warning for each unusable target. The chained calls and the kill on the inert tween add
  // none.
  EXPECT_EQ(log.count(LogLevel::Warning), 2u);
  // Steps 1.5 s, past the length asked for, to show that nothing was left behind to run.
  run(3, 0.5f);
}
