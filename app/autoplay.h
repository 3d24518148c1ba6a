// The autoplay driver: plays stages headless through the same pointer input a
// hand gives (scripted pointer gestures), so everything between the pointer
// and the result runs as in a real game. In the duel modes it reads the scene
// (the gate in front of the player, its options, which are right) and makes
// the drag that throws at the chosen option; on the final throw it steers the
// ball toward the hit zones. `skill` (0..1) sets how often it picks a wrong
// option or misaims. Its own random stream ("autoplay") is drawn from the
// scene's seed, so the same seed and frame time replay the same game.
//
// Through the screens (`throughScreens`, what --autoplay runs) it plays the whole loop as a player does:
// between levels its ScreenPilot taps the real buttons of the main, ranking,
// pass-award, win and fail screens, and every few stages the shop and the
// settings. A stage's line is written when the main screen is back. Levels
// only (`throughScreens` off) it runs the flow between levels itself (start,
// the stage advance after a win, the retry after a fail) and takes over the
// end-screen hooks while it lives, so the screens do not open over the next
// level: the fast mode for tests and timings. In the runner mode it drags the
// runner into the lane of the option it picks at each gate and taps the
// speed gauge's button while the gauge runs, slower the lower its skill.
//
//   app::Autoplay bot(scene, {.levels = 5, .skill = 0.8f});
//   while (!bot.finished()) { scene.step(1.0f / 60); bot.update(); }
//   for (const auto& r : bot.reports()) std::puts(app::Autoplay::format(r).c_str());
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "app/screen_pilot.h"
#include "match/sight_line.h"

namespace engine {
class Random;
class Scene;
}  // namespace engine
class Qrn_DuelPlayer;
class Qrn_DuelMode;
class Qrn_Game;
class Qrn_Problem;
class Qrn_Mode_2;
class Qrn_Mode_2_Player;

namespace app {

struct AutoplayOptions {
  int levels = 1;
  float skill = 1;               // 1 never errs, 0 errs on every throw
  float levelTimeout = 240;      // game seconds before a level counts as stuck
  engine::Vec2 screen{1080, 1920};  // pointer pixels of the window the gestures are made in
  bool throughScreens = false;     // on: the whole loop through the screens; off: levels only
  float screenTimeout = 120;       // game seconds on the screens without progress before the run stops
};

struct AutoplayReport {
  int stage = 0;
  int mode = 0;
  std::string result;  // "win", "fail", "timeout", or "unbuilt" (the stage could not be built; the run stops)
  // Through the screens: what the bot chose at the end screen, and the
  // progress as the main screen is back.
  bool throughScreens = false;
  std::string choice;
  int32_t gold = 0;
  int32_t rank = 0;
  int32_t passProgress = 0;
  int32_t adverts = 0;  // shown during the stage and its screens
  int64_t paid = 0;     // gold the screens paid in
  int right = 0;       // player's throws that hit a right option
  int wrong = 0;       // player's throws that hit a wrong option
  float multiplier = 1;
  double gameSeconds = 0;
  double wallSeconds = 0;
  int sightFrames = 0;   // duel frames in which the camera follows the player's character
  int hiddenFrames = 0;  // of those, frames in which a gate or target stands in front of it
  // Runner: the launched ball's power, the highest award it broke (1 the
  // lowest, 0 none) out of how many, and the power the top award needs.
  float launchPower = 0;
  int awardReached = 0;
  int awardCount = 0;
  float topPower = 0;
};

class Autoplay {
 public:
  Autoplay(engine::Scene& scene, AutoplayOptions options);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Once per frame, after the scene's step.
  void update();
  bool finished() const { return stopped_ || static_cast<int>(reports_.size()) >= options_.levels; }
  // True when the run stopped early on a stage that cannot be built.
  bool stopped() const { return stopped_; }
  const std::vector<AutoplayReport>& reports() const { return reports_; }

  // "stage 3 mode 1 win right 4 wrong 1 x2.0 game 41.2 s wall 0.35 s", a runner stage
  // adds " award 7/10 power 82/93", and through the screens " | x3 +300 gold 1234 rank 59800 pass 45% ads 1"
  static std::string format(const AutoplayReport& report);
  // Through the screens: what the pilot saw paid and shown; nullptr levels only.
  const ScreenPilot* pilot() const { return pilot_.get(); }
  // Called with each stage's report as it is written (the soak checks there).
  std::function<void(const AutoplayReport&)> onStage;

 private:
  enum class Phase { Boot, Playing, Ended, Screens };
  struct Tracked {
    engine::Handle<engine::Node> ball;
    bool counted = false;
  };

  void startLevel();
  void beginLevel();
  void endLevel(const char* result);
  void updateScreens();
  void playLevel();
  void finishStage();
  void stop(const char* why);
  void playDuel(Qrn_DuelMode& mode, Qrn_DuelPlayer& player);
  // Counts the frame toward the report's sight figures.
  void countSight(Qrn_Game& game, engine::Node& character);
  void throwAtGate(Qrn_DuelPlayer& player, Qrn_Problem& gate);
  void steerFinalBall(Qrn_DuelMode& mode, engine::Node& ball);
  void countHits();
  void playRunner(Qrn_Mode_2& mode);
  void steerRunner(Qrn_Mode_2& mode, Qrn_Mode_2_Player& runner);
  void tapGauge();
  void releaseSteering();
  void countRunnerGates(Qrn_Mode_2& mode);
  void countRunnerAward();
  bool gestureRunning() const;
  engine::Vec2 restPoint() const;
  engine::Random& random();

  engine::Scene& scene_;
  AutoplayOptions options_;
  Phase phase_ = Phase::Boot;
  std::vector<AutoplayReport> reports_;
  AutoplayReport current_;
  double levelStartGame_ = 0;
  std::chrono::steady_clock::time_point levelStartWall_;
  bool ended_ = false;        // an end screen was asked for this level
  bool stopped_ = false;
  bool endedWin_ = false;
  std::vector<Tracked> thrown_;
  engine::Handle<engine::Node> lastHeldBall_;
  // Final steered throw: the pointer is held down; the aim error per target.
  bool steering_ = false;
  engine::Vec2 steerPointer_;
  int steerTarget_ = -1;
  engine::Vec2 steerError_;
  double nextTapAt_ = 0;
  // Runner: the gate being steered for and the x of the option picked there;
  // the gates whose answer has been counted.
  engine::Handle<engine::Node> runnerGate_;
  float runnerGoalX_ = 0;
  std::vector<engine::Handle<engine::Node>> judgedGates_;
  SightLine::Meshes sight_;  // the gates' meshes, for the hidden-character count
  std::function<void()> savedShowWin_, savedShowFail_;
  std::unique_ptr<ScreenPilot> pilot_;
  int32_t advertsBefore_ = 0;
  int64_t paidBefore_ = 0;
};

}  // namespace app
