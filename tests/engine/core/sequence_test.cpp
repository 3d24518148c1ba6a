// Timed sequences: game and real time, conditions, and their end when the
// owner is deactivated or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Coroutines started on a Runner push lines into its log while a Scene is stepped by a fixed 1/60
// s, and the tests read back how far each one got. A Witness local in some of the coroutines
// raises framesFreed when the coroutine frame is destroyed. The fixture's scene owns the runner,
// so nothing may read the runner once its node is destroyed. Real-time waits count step time as
// well, ignoring the time scale, so no test depends on the wall clock.
constexpr float kFrame = 1 / 60.0f;

// Counts its own destruction, to show a sequence's frame was freed.
struct Witness {
  // Points at a counter outside the coroutine frame, because the Witness dies with that frame.
  int* destroyed;
  ~Witness() { ++*destroyed; }
};

class Runner : public Component {
 public:
  std::vector<std::string> log;
  int framesFreed = 0;
  bool flag = false;
  Node* toClose = nullptr;
  Node* toOpen = nullptr;

  Sequence IGameWait() {
    Witness w{&framesFreed};
    log.push_back("game:begin");
    co_await waitSeconds(1.0f);
    log.push_back("game:end");
  }
  Sequence IRealWait() {
    log.push_back("real:begin");
    co_await waitRealSeconds(1.0f);
    log.push_back("real:end");
  }
  Sequence ICondition() {
    // A named local lives in the coroutine frame, so it stays valid while the wait is suspended.
    auto ready = [this] { return flag; };
    co_await waitUntil(ready);
    log.push_back("condition:end");
  }
  Sequence ILong() {
    Witness w{&framesFreed};
    for (int i = 0; i < 100; ++i) {
      log.push_back("long:" + std::to_string(i));
      co_await nextFrame();
    }
  }
  // Closes its own object and opens another, as a screen that hands over does.
  Sequence IHandOver() {
    log.push_back("hand:begin");
    co_await nextFrame();
    // Activation runs Opened::onEnable inside this call, so opened:begin is logged before the next
    // line closes this node.
    toOpen->setActive(true);
    // Ends this sequence, yet the body is still running here: it goes on to the next co_await and
    // is dropped there.
    node().setActive(false);
    log.push_back("hand:after-close");
    co_await nextFrame();
    log.push_back("hand:never");
  }
};

class Opened : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  Sequence IOpen() {
    log->push_back("opened:begin");
    co_await waitSeconds(0.1f);
    log->push_back("opened:end");
  }

 protected:
  void onEnable() override { startSequence(IOpen()); }
};

int countOf(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (auto& l : log) n += l == line;
  return n;
}

class SequenceTest : public ::testing::Test {
 protected:
  Scene scene;
  Runner* runner = scene.createNode("Runner")->addComponent<Runner>();
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.step(kFrame);
  }
};

TEST_F(SequenceTest, RunsAtOnceToTheFirstWaitAndResumesWhenTheTimeIsUp) {
  runner->startSequence(runner->IGameWait());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"game:begin"}));
  // 59 frames are about 0.983 s and 61 about 1.017 s, so the checks stay clear of rounding at
  // exactly frame 60.
  frames(59);
  EXPECT_EQ(countOf(runner->log, "game:end"), 0);
  frames(2);
  EXPECT_EQ(countOf(runner->log, "game:end"), 1);
  EXPECT_EQ(runner->framesFreed, 1);
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroStopsGameTimeWaitsOnly) {
  runner->startSequence(runner->IGameWait());
  runner->startSequence(runner->IRealWait());
  scene.setTimeScale(0);
  // 70 frames give about 1.17 s of unscaled time, enough for the real wait alone. The game wait
  // gains nothing, so it still needs its whole second afterwards.
  frames(70);
  EXPECT_EQ(countOf(runner->log, "real:end"), 1);
  EXPECT_EQ(countOf(runner->log, "game:end"), 0);
  scene.setTimeScale(1);
  frames(61);
  EXPECT_EQ(countOf(runner->log, "game:end"), 1);
}

TEST_F(SequenceTest, ConditionWaitsAreTestedOncePerFrameEvenAtTimeScaleZero) {
  scene.setTimeScale(0);
  runner->startSequence(runner->ICondition());
  frames(3);
  EXPECT_TRUE(runner->log.empty());
  runner->flag = true;
  frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"condition:end"}));
}

TEST_F(SequenceTest, DeactivatedOwnerEndsItsSequencesForGood) {
  runner->startSequence(runner->ILong());
  // Starting logs long:0 and two frames add long:1 and long:2, which makes the three lines counted
  // at the end.
  frames(2);
  runner->node().setActive(false);
  EXPECT_EQ(runner->framesFreed, 1) << "the suspended frame is freed at once";
  runner->node().setActive(true);
  frames(5);
  EXPECT_EQ(runner->log.size(), 3u) << "it does not resume on reactivation";
}

TEST_F(SequenceTest, DestroyedOwnerEndsItsSequences) {
  runner->startSequence(runner->ILong());
  runner->startSequence(runner->IGameWait());
  frames(1);
  scene.destroy(&runner->node());
  frames(1);
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
  // The runner itself is gone: only its log (copied before) could tell more.
}

TEST_F(SequenceTest, SequenceThatClosesItsOwnObjectRunsToItsNextWaitAndOpensAnother) {
  Node* other = scene.createNode("Other");
  // Deactivated before the component is added, since onEnable could otherwise start IOpen while
  // its log pointer is still null.
  other->setActive(false);
  other->addComponent<Opened>()->log = &runner->log;
  runner->toOpen = other;
  runner->startSequence(runner->IHandOver());
  frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"hand:begin", "opened:begin", "hand:after-close"}));
  frames(10);
  EXPECT_EQ(countOf(runner->log, "hand:never"), 0);
  EXPECT_EQ(countOf(runner->log, "opened:end"), 1);
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, ZeroWaitStillYieldsOneFrameAndStopSequenceEndsOne) {
  auto id = runner->startSequence(runner->ILong());
  runner->startSequence(runner->IGameWait());
  EXPECT_EQ(runner->log.back(), "game:begin");
  frames(1);
  EXPECT_EQ(countOf(runner->log, "long:1"), 1);
  runner->stopSequence(id);
  // Four frames in all are about 0.067 s, so IGameWait is still waiting and is the one sequence
  // counted.
  frames(3);
  EXPECT_EQ(countOf(runner->log, "long:2"), 0);
  EXPECT_EQ(scene.runningSequenceCount(), 1u);
}

TEST_F(SequenceTest, InactiveOwnerCannotStartASequence) {
  runner->node().setActive(false);
  LogCapture capture;
  EXPECT_EQ(runner->startSequence(runner->IGameWait()), 0u);
  EXPECT_TRUE(capture.contains("inactive"));
  EXPECT_TRUE(runner->log.empty());
  EXPECT_EQ(runner->framesFreed, 0) << "the coroutine never ran, so its locals never existed";
}

}  // namespace
