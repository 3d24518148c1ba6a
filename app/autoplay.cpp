/*
 * Plays stages by feeding scripted pointer gestures to the input system and writes one report per
 * finished stage. Each update() advances a phase machine: on its own the bot starts the level,
 * plays it and closes it; through the screens it waits until the game is playing, and after the
 * level until the main screen is back. The win and fail hooks only set `ended_` and `endedWin_`,
 * which the next update reads. playLevel picks duel or runner play by the component on the mode
 * object, and both wait for a running gesture before adding another.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "match/match_hooks.h"
#include "match/qrn_duel_award_var.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_option.h"
#include "match/qrn_problem.h"
#include "match/sight_line.h"
#include "match/stage_cache.h"
#include "modes/duel/qrn_duel_ball.h"
#include "modes/duel/qrn_duel_mode.h"
#include "modes/duel/qrn_duel_player.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_option.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_player_ball.h"
#include "modes/runner/qrn_mode_2_problem.h"
#include "modes/runner/qrn_mode_2_ui_play.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// Also used in throwAtGate to predict how far the runner gets during the drag, so changing it
// moves the aim as well.
constexpr double kThrowDragSeconds = 0.2;
constexpr int kThrowDragSteps = 6;
// Limit for one scripted move, applied to each axis separately.
constexpr float kSteerPixelsPerFrame = 90;  // how fast a thumb slides
constexpr float kScreenMargin = 24;
constexpr float kRunnerTapInterval = 0.2f;  // seconds between taps at skill 1
constexpr float kThrowRange = 14;  // from the gate, along the track

// Null until UI_Config exists; callers then report stage 0, mode 0 and multiplier 1.
StageCache* Cache() { return UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr; }

engine::InputSystem* InputOf(engine::Scene& scene) { return scene.system<engine::InputSystem>(); }

}  // namespace

Autoplay::Autoplay(engine::Scene& scene, AutoplayOptions options) : scene_(scene), options_(options) {
  // The error rate is computed as 1 - skill, so skill has to stay within 0 to 1.
  options_.skill = std::clamp(options_.skill, 0.0f, 1.0f);
  if (!InputOf(scene_)) engine::log::warn("autoplay: the scene has no input system; nothing will be played");
  MatchHooks& hooks = MatchHooks::Get();
  savedShowWin_ = hooks.showWin;
  savedShowFail_ = hooks.showFail;
  if (options_.throughScreens) {
    // The end screens open as they always do; the bot only takes note.
    ScreenPilot::Options pilotOptions;
    pilotOptions.screen = options_.screen;
    pilot_ = std::make_unique<ScreenPilot>(scene_, pilotOptions,
                                           [this]() -> engine::Random& { return scene_.random().stream("autoplay-screens"); });
    // The earlier callback is captured by copy because the hook holding it is overwritten here; an
    // empty one is skipped.
    hooks.showWin = [this, screens = savedShowWin_] {
      ended_ = true;
      endedWin_ = true;
      if (screens) screens();
    };
    hooks.showFail = [this, screens = savedShowFail_] {
      ended_ = true;
      endedWin_ = false;
      if (screens) screens();
    };
    return;
  }
  // Replaces the earlier callback without calling it, so in this mode the end of a level sets
  // flags and opens no screen.
  hooks.showWin = [this] {
    ended_ = true;
    endedWin_ = true;
  };
  hooks.showFail = [this] {
    ended_ = true;
    endedWin_ = false;
  };
}

// The installed callbacks capture this object, so they have to be gone before it is. What comes
// back is whatever was found at construction; if two instances overlap, the later one must be
// destroyed first, or a callback into a dead object is put back.
Autoplay::~Autoplay() {
  MatchHooks& hooks = MatchHooks::Get();
  hooks.showWin = savedShowWin_;
  hooks.showFail = savedShowFail_;
}

engine::Random& Autoplay::random() { return scene_.random().stream("autoplay"); }

// Middle of the width and 30% of the height: on a 1080 by 1920 screen, (540, 576). Throws start
// here and steering presses land here.
engine::Vec2 Autoplay::restPoint() const { return {options_.screen.x * 0.5f, options_.screen.y * 0.3f}; }

// True while a script in the input system is unfinished, whichever method added it. Without an
// input system it is false, so callers check for one before adding a script.
bool Autoplay::gestureRunning() const {
  engine::InputSystem* input = InputOf(scene_);
  return input && !input->scriptsFinished();
}

// Gives for example "stage 3 mode 2 win right 4 wrong 1 x1.5 game 42.0 s wall 10.25 s". The award
// part appears only if there were awards. `line` is copied into `text` before it is used again for
// the screens part, and snprintf cuts what does not fit the buffers.
std::string Autoplay::format(const AutoplayReport& r) {
  char line[192];
  char award[64] = "";
  if (r.awardCount > 0)
    std::snprintf(award, sizeof award, " award %d/%d power %.0f/%.0f", r.awardReached, r.awardCount, r.launchPower,
                  r.topPower);
  std::snprintf(line, sizeof line, "stage %d mode %d %s right %d wrong %d x%.1f%s game %.1f s wall %.2f s", r.stage,
                r.mode, r.result.c_str(), r.right, r.wrong, r.multiplier, award, r.gameSeconds, r.wallSeconds);
  std::string text = line;
  if (!r.throughScreens) return text;
  std::snprintf(line, sizeof line, " | %s +%lld gold %d rank %d pass %d%% ads %d", r.choice.empty() ? "-" : r.choice.c_str(),
                static_cast<long long>(r.paid), r.gold, r.rank, r.passProgress, r.adverts);
  return text + line;
}

void Autoplay::update() {
  Qrn_Game* game = Qrn_Game::instance;
  if (finished() || !game || !UI_Config::instance || !UI_Config::instance->IsLoadedDone()) return;
  if (options_.throughScreens) {
    updateScreens();
    return;
  }
  switch (phase_) {
    case Phase::Boot:
      startLevel();
      return;
    // The update after a level only returns to Boot, so the next level starts one update later.
    case Phase::Ended:
    case Phase::Screens:  // through the screens only
      phase_ = Phase::Boot;
      return;
    case Phase::Playing:
      break;
  }
  // Counted before the end is handled, so a hit that ended the level is in the report. The end
  // flag is tested before the timeout, so a win on the last moment stays a win.
  countHits();
  if (ended_) {
    endLevel(endedWin_ ? "win" : "fail");
    return;
  }
  if (scene_.time().gameTime - levelStartGame_ > options_.levelTimeout) {
    endLevel("timeout");
    return;
  }
  playLevel();
}

// Runner play is tried whenever duel play is not possible, which includes a duel mode whose player
// does not exist yet.
void Autoplay::playLevel() {
  engine::Node* modeObj = Qrn_Game::instance->modeObj.get();
  Qrn_DuelMode* duel = modeObj ? modeObj->getComponent<Qrn_DuelMode>() : nullptr;
  Qrn_DuelPlayer* player = duel ? DuelPlayerOf(duel->Family()) : nullptr;
  if (duel && player) countSight(*Qrn_Game::instance, player->node());
  if (duel && player) playDuel(*duel, *player);
  else if (auto* runner = modeObj ? modeObj->getComponent<Qrn_Mode_2>() : nullptr) playRunner(*runner);
}

// Here the bot does not start levels itself: the pilot works the screens, and a level begins when
// the game state turns to Playing. The pilot is updated first, so its idle time is current when
// the phases test it.
void Autoplay::updateScreens() {
  Qrn_Game* game = Qrn_Game::instance;
  pilot_->update(static_cast<int32_t>(reports_.size()));
  // The main screen counts as back only if it is active, the UI_CutTo screen is not active and the
  // game is not playing.
  auto mainIsBack = [game] {
    engine::Node* main = UIManager::instance ? UIManager::GetUi(UI_Config::UIID::UI_Main) : nullptr;
    engine::Node* cut = UIManager::instance ? UIManager::GetUi(UI_Config::UIID::UI_CutTo) : nullptr;
    return main && main->activeInHierarchy() && !(cut && cut->activeInHierarchy()) &&
           game->gameState != GameState::Playing;
  };
  switch (phase_) {
    case Phase::Boot:
    case Phase::Ended:
      if (game->gameState == GameState::Playing) {
        beginLevel();
        phase_ = Phase::Playing;
      } else if (mainIsBack() && !game->modeObj && pilot_->idleSeconds() > 1) {
        // Resets `current_` and fills in the stage and mode, so the "unbuilt" report does not
        // carry values of the stage before.
        beginLevel();
        current_.result = "unbuilt";
        reports_.push_back(current_);
        if (onStage) onStage(reports_.back());
        stop("the stage cannot be built (its level record or mode is missing); the stored stage stays");
      } else if (pilot_->idleSeconds() > options_.screenTimeout) {
        stop("no screen moved on");
      }
      return;
    case Phase::Playing:
      countHits();
      if (ended_) {
        endLevel(endedWin_ ? "win" : "fail");
        return;
      }
      if (scene_.time().gameTime - levelStartGame_ > options_.levelTimeout) {
        endLevel("timeout");
        stop("the level did not end");
        return;
      }
      playLevel();
      return;
    case Phase::Screens:
      if (mainIsBack()) finishStage();
      else if (pilot_->idleSeconds() > options_.screenTimeout) stop("no screen moved on");
      return;
  }
}

// The ledger holds running totals, so a stage's share is the difference from the totals kept at
// the previous stage: 3 interstitials and 2 rewarded with 4 counted before make 1 advert. Gold,
// rank and progress are read now because the screens have paid by this time.
void Autoplay::finishStage() {
  const PilotLedger& ledger = pilot_->ledger();
  current_.throughScreens = true;
  current_.choice = pilot_->takeChoice();
  current_.gold = UserData::GetGold();
  current_.rank = UserData::GetPlayerRank();
  current_.passProgress = UserData::GetRecentPassAward_Progress();
  current_.adverts = ledger.interstitials + ledger.rewarded - advertsBefore_;
  current_.paid = ledger.goldPaid - paidBefore_;
  advertsBefore_ = ledger.interstitials + ledger.rewarded;
  paidBefore_ = ledger.goldPaid;
  reports_.push_back(current_);
  if (onStage) onStage(reports_.back());
  phase_ = Phase::Ended;
}

// Leaves the phase and the reports alone; a caller that wants a report for the stage adds it
// first.
void Autoplay::stop(const char* why) {
  engine::log::error("autoplay: the run stops at stage %d: %s (waiting on %s)", UserData::GetGameStage(), why,
                     pilot_ ? pilot_->waitingOn().c_str() : "-");
  stopped_ = true;
}

// Clears what belongs to a single level. The stage and mode come from the cache, so on the direct
// path it runs after Init.
void Autoplay::beginLevel() {
  StageCache* cache = Cache();
  current_ = AutoplayReport{};
  current_.stage = cache ? cache->stageid : 0;
  current_.mode = cache ? cache->modeid : 0;
  thrown_.clear();
  lastHeldBall_ = nullptr;
  steering_ = false;
  // Matches no index of the award row, so the first target always gets a fresh aiming error.
  steerTarget_ = -1;
  runnerGate_ = nullptr;
  judgedGates_.clear();
  // `endedWin_` keeps its old value and means something only while `ended_` is true. endLevel
  // tests both, so a timeout after an earlier win does not pass the stage.
  ended_ = false;
  levelStartGame_ = scene_.time().gameTime;
  levelStartWall_ = std::chrono::steady_clock::now();
  nextTapAt_ = levelStartGame_;
}

void Autoplay::startLevel() {
  Qrn_Game* game = Qrn_Game::instance;
  game->Init();
  beginLevel();
  if (!game->modeObj) {
    // The stage cannot be built (its level record or its mode's template is
    // missing): the run stops there; passing over it would burn the stage.
    engine::log::error("autoplay: stage %d (mode %d) cannot be built; the stored stage stays and the run stops",
                       current_.stage, current_.mode);
    current_.result = "unbuilt";
    reports_.push_back(current_);
    if (onStage) onStage(reports_.back());
    stopped_ = true;
    return;
  }
  // Comes after beginLevel, which would otherwise clear an end flag raised while the game starts.
  game->OnStartGame();
  phase_ = Phase::Playing;
}

// Closes the level in a fixed order: last hits, lifting a held pointer, then the figures. The
// multiplier is read before OnGame_Win moves the cache on, and before countRunnerAward, which
// compares against it.
void Autoplay::endLevel(const char* result) {
  countHits();
  if (steering_)
    if (engine::InputSystem* input = InputOf(scene_))
      input->addScript(engine::ScriptedPointer(engine::ScriptedPointer::Clock::Frames).release(0, steerPointer_));
  steering_ = false;
  StageCache* cache = Cache();
  current_.result = result;
  current_.multiplier = cache ? cache->awardVar : 1;
  countRunnerAward();
  current_.gameSeconds = scene_.time().gameTime - levelStartGame_;
  current_.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStartWall_).count();
  if (options_.throughScreens) {
    // The screens pay and pass the stage; its line is written when the main screen is back.
    ended_ = false;
    phase_ = Phase::Screens;
    return;
  }
  reports_.push_back(current_);
  if (onStage) onStage(reports_.back());
  // What the win screen does before the next stage; a fail retries the stage.
  if (endedWin_ && ended_ && cache) cache->OnGame_Win();
  ended_ = false;
  phase_ = Phase::Ended;
}

// Judges each thrown ball once, by the option it reports as hit. A hit node without a Qrn_Option
// counts as wrong; a ball that vanishes before a hit is seen counts as neither.
void Autoplay::countHits() {
  for (Tracked& t : thrown_) {
    engine::Node* ball = t.ball.get();
    if (t.counted || !ball) continue;
    auto* piece = ball->getComponent<Qrn_DuelBall>();
    engine::Node* option = piece ? piece->HitOption() : nullptr;
    if (!option) continue;
    auto* slot = option->getComponent<Qrn_Option>();
    if (slot && slot->isAnswer) ++current_.right;
    else ++current_.wrong;
    t.counted = true;
  }
  std::erase_if(thrown_, [](const Tracked& t) { return t.counted || !t.ball; });
}

void Autoplay::countSight(Qrn_Game& game, engine::Node& character) {
  // Only while the camera follows the character: the final throw follows the ball.
  engine::Node* camera = game.m_Camera_Obj.get();
  Qrn_CameraShare* rig = camera ? camera->getComponent<Qrn_CameraShare>() : nullptr;
  engine::Node* gates = Qrn_GameTra::instance ? Qrn_GameTra::instance->m_Problem_Tra.get() : nullptr;
  if (game.gameState != GameState::Playing || !rig || rig->m_Target_Obj.get() != &character || !gates) return;
  // Counts the frames in which the view could be judged; `hiddenFrames` is a part of it, so the
  // two give a share.
  ++current_.sightFrames;
  // The middle of the character's body.
  if (sight_.blocked(*gates, camera->position(), character.position() + engine::Vec3{0, 1, 0})) ++current_.hiddenFrames;
}

void Autoplay::playDuel(Qrn_DuelMode& mode, Qrn_DuelPlayer& player) {
  engine::Node* held = player.BallObj();
  auto* heldPiece = held ? held->getComponent<Qrn_DuelBall>() : nullptr;
  // A launched ball of type 1 is steered in flight and no longer thrown, so this branch returns
  // before the gate search.
  if (heldPiece && heldPiece->Type() == 1 && heldPiece->IsLaunch()) {
    if (heldPiece->IsMove() && heldPiece->IsMove_2()) steerFinalBall(mode, *held);
    else if (steering_ && !gestureRunning()) {
      InputOf(scene_)->addScript(engine::ScriptedPointer(engine::ScriptedPointer::Clock::Frames).release(0, steerPointer_));
      steering_ = false;
    }
    return;
  }
  Qrn_Game* game = Qrn_Game::instance;
  if (game->gameState != GameState::Playing || gestureRunning()) return;
  if (!player.IsLaunch() || !player.HasBall()) return;
  // The gate in front of the player: the nearest closed one ahead, once it is
  // in throwing range (a quick hand throws on the run).
  const float z = player.node().position().z;
  // Takes the first match in list order, so it finds the nearest gate only while the list follows
  // the track. With the player at z 30, a gate at 25 is skipped, one at 42 is thrown at (12 away)
  // and one at 46 makes the bot wait.
  for (const auto& handle : mode.PlayerProblems()) {
    engine::Node* gate = handle.get();
    engine::Node* first = gate ? gate->child(0) : nullptr;
    Qrn_Problem* problem = first ? first->getComponent<Qrn_Problem>() : nullptr;
    if (!problem || problem->IsOpen() || gate->position().z < z) continue;
    if (gate->position().z - z <= kThrowRange) throwAtGate(player, *problem);
    return;
  }
}

// Picks an armed option, shifts the aim if the throw is to miss, and has the player turn the aim
// point into a drag. The drag is only scheduled here; the input system plays it over the following
// frames.
void Autoplay::throwAtGate(Qrn_DuelPlayer& player, Qrn_Problem& gate) {
  engine::Node* holder = gate.m_OptionTra_Obj.get();
  engine::InputSystem* input = InputOf(scene_);
  if (!holder || !input) return;
  std::vector<engine::Node*> right, wrong;
  for (const auto& child : holder->children()) {
    auto* option = child->getComponent<Qrn_Option>();
    if (!child->activeInHierarchy() || !option || !option->IsArmed()) continue;
    (option->isAnswer ? right : wrong).push_back(child.get());
  }
  // A throw errs at the rate 1 - skill: half of the errors pick a wrong
  // option, the others misaim (about one option to the side, or short).
  engine::Random& r = random();
  // At skill 0.8 a fifth of the throws err: about 10% pick a wrong option and 10% misaim. With no
  // wrong option armed, all errors are misaims.
  bool errs = r.value() < 1 - options_.skill;
  bool pickWrong = errs && !wrong.empty() && r.value() < 0.5f;
  bool misaim = errs && !pickWrong;
  // With no right option left the bot throws at a wrong one; it gives up only if both lists are
  // empty.
  std::vector<engine::Node*>& pool = (pickWrong || right.empty()) ? wrong : right;
  if (pool.empty()) return;
  engine::Node* target = pool[static_cast<size_t>(r.range(0, static_cast<int32_t>(pool.size())))];
  engine::Vec3 aimAt = target->position();
  if (misaim) {
    float side = r.value() < 0.5f ? -1.0f : 1.0f;
    aimAt += engine::Vec3{side * r.range(0.9f, 1.6f), r.range(-1.2f, 0.0f), 0};
  }

  engine::PhysicsWorld* world = engine::PhysicsWorld::of(scene_);
  // DragToward gets gravity as a positive number: a world gravity of -9.81 is passed as 9.81.
  float gravity = world ? -world->gravity().y : 9.81f;
  // Where the hand will be when the drag ends, if the runner is still running.
  engine::Vec3 lead;
  // Covers the 0.2 s drag and 0.05 s more: at speed 6 the hand is expected 1.5 units further on.
  if (player.IsMove()) lead = player.node().forward() * (player.moveSpeed * static_cast<float>(kThrowDragSeconds + 0.05));
  engine::Vec2 drag;
  player.DragToward(aimAt, gravity, drag, lead);
  engine::Vec2 from = restPoint();
  input->addScript(engine::ScriptedPointer().drag(0, from, from + drag, kThrowDragSeconds, kThrowDragSteps));
  // The ball is noted while still in the hand, since the player may hold another one once the drag
  // is done.
  thrown_.push_back({player.BallObj(), false});
}

// Steers toward the first award in the row that has not been hit, one small gesture per call:
// press, then moves, and a release at the screen edge.
void Autoplay::steerFinalBall(Qrn_DuelMode& mode, engine::Node& ball) {
  Qrn_Game* game = Qrn_Game::instance;
  engine::InputSystem* input = InputOf(scene_);
  auto* piece = ball.getComponent<Qrn_DuelBall>();
  if (!input || !piece || gestureRunning()) return;
  const auto& row = game->awardObj_List;
  int next = 0;
  while (next < static_cast<int>(row.size())) {
    engine::Node* target = row[static_cast<size_t>(next)].get();
    auto* var = target ? target->getComponent<Qrn_Duel_AwardVar>() : nullptr;
    if (var && !var->isCollision) break;
    ++next;
  }
  if (next >= static_cast<int>(row.size())) return;
  auto* var = row[static_cast<size_t>(next)]->getComponent<Qrn_Duel_AwardVar>();
  engine::Node* zone = var->m_Target_Obj.get();
  if (!zone) return;
  // The error is drawn once per target; drawing it each frame would make the ball tremble around
  // the zone. Skill 1 gives no error, skill 0.5 one of 0.875 to 1.75 units in a random direction.
  if (next != steerTarget_) {
    steerTarget_ = next;
    engine::Random& r = random();
    float angle = r.range(0.0f, 6.2831853f);
    float miss = (1 - options_.skill) * 3.5f * r.range(0.5f, 1.0f);
    steerError_ = {std::cos(angle) * miss, std::sin(angle) * miss};
  }
  using Clock = engine::ScriptedPointer::Clock;
  // Only the press is added now; moves follow in later calls, when the press script has finished.
  if (!steering_) {
    steerPointer_ = restPoint();
    input->addScript(engine::ScriptedPointer(Clock::Frames).press(0, steerPointer_));
    steering_ = true;
    return;
  }
  engine::Vec3 p = ball.position();
  engine::Vec3 goal = zone->position();
  // World units per pixel of drag: at speed 20 it is 0.2, so 3 units off asks for 15 pixels, and
  // 30 units off for 150, cut to 90. A gain of zero or less is refused before the division.
  float gain = piece->speed * 0.01f;
  if (gain <= 0) return;
  engine::Vec2 pixels{(goal.x + steerError_.x - p.x) / gain, (goal.y + steerError_.y - p.y) / gain};
  pixels.x = std::clamp(pixels.x, -kSteerPixelsPerFrame, kSteerPixelsPerFrame);
  pixels.y = std::clamp(pixels.y, -kSteerPixelsPerFrame, kSteerPixelsPerFrame);
  // Less than half a pixel on both axes counts as on target.
  if (std::abs(pixels.x) < 0.5f && std::abs(pixels.y) < 0.5f) return;
  engine::Vec2 next2 = steerPointer_ + pixels;
  bool offScreen = next2.x < kScreenMargin || next2.y < kScreenMargin || next2.x > options_.screen.x - kScreenMargin ||
                   next2.y > options_.screen.y - kScreenMargin;
  if (offScreen) {
    // The thumb reaches the edge: lift it and put it down again in the middle.
    input->addScript(engine::ScriptedPointer(Clock::Frames).release(0, steerPointer_));
    // The next call finds no held pointer and presses again at the rest point. `steerPointer_` was
    // not advanced, so the release happens where the pointer really was.
    steering_ = false;
    return;
  }
  steerPointer_ = next2;
  input->addScript(engine::ScriptedPointer(Clock::Frames).move(0, steerPointer_));
  (void)mode;
}

void Autoplay::playRunner(Qrn_Mode_2& mode) {
  // The gauge lives in the in-play overlay, which the start button opens; the
  // bot opens it in its place, and again if the screens were put aside since.
  Qrn_Mode_2_UIPlay* overlay = Qrn_Mode_2_UIPlay::instance;
  if (!options_.throughScreens && UIManager::instance && (!overlay || !overlay->node().activeInHierarchy()))
    UIManager::OpenUI(UI_Config::UIID::UI_Play, UI_Config::UIID::UI_None);
  // Runs before the state check, so a gate that closes as play stops is still counted.
  countRunnerGates(mode);
  Qrn_Mode_2_Player* runner = mode.Player();
  Qrn_Game* game = Qrn_Game::instance;
  if (!runner || game->gameState != GameState::Playing) return;
  // Read again, because opening the UI above may have created the overlay.
  Qrn_Mode_2_UIPlay* gauge = Qrn_Mode_2_UIPlay::instance;
  if (gauge && gauge->IsStart()) {
    // While the gauge runs the bot taps and does not steer.
    tapGauge();
    return;
  }
  if (runner->isMove && runner->moveState == 0) steerRunner(mode, *runner);
  else if (steering_ && !gestureRunning()) releaseSteering();
}

void Autoplay::releaseSteering() {
  if (engine::InputSystem* input = InputOf(scene_))
    input->addScript(engine::ScriptedPointer(engine::ScriptedPointer::Clock::Frames).release(0, steerPointer_));
  steering_ = false;
}

// Closed gates stay in the list, so the judged ones are remembered and each counts once. A gate
// with three answers is right at an AnswerNum of 3 and wrong at 2.
void Autoplay::countRunnerGates(Qrn_Mode_2& mode) {
  for (const auto& handle : mode.Problems()) {
    engine::Node* gate = handle.get();
    engine::Node* first = gate ? gate->child(0) : nullptr;
    auto* problem = first ? first->getComponent<Qrn_Mode_2_Problem>() : nullptr;
    if (!problem || !problem->IsClosed()) continue;
    if (std::find(judgedGates_.begin(), judgedGates_.end(), handle) != judgedGates_.end()) continue;
    judgedGates_.push_back(handle);
    if (problem->AnswerNum() >= static_cast<int32_t>(problem->answers.size())) ++current_.right;
    else ++current_.wrong;
  }
}

// Does nothing outside runner mode or without awards; `awardCount` then stays unset and format
// leaves the award part out.
void Autoplay::countRunnerAward() {
  engine::Node* modeObj = Qrn_Game::instance ? Qrn_Game::instance->modeObj.get() : nullptr;
  auto* mode = modeObj ? modeObj->getComponent<Qrn_Mode_2>() : nullptr;
  if (!mode || mode->awardVarList.empty()) return;
  current_.awardCount = static_cast<int>(mode->awardVarList.size());
  current_.topPower = mode->awardSpeedList.empty() ? 0 : mode->awardSpeedList.back();
  if (Qrn_Mode_2_PlayerBall* ball = Qrn_Mode_2_PlayerBall::instance) current_.launchPower = ball->speed;
  // The award whose multiplier the stage holds: the highest one broken.
  current_.awardReached = 0;
  // Positions count from 1, and 0 means no award matched: with values 1, 1.5 and 2, a multiplier
  // of 1.5 gives 2. The comparison allows for float rounding.
  for (size_t i = 0; i < mode->awardVarList.size(); ++i)
    if (std::abs(mode->awardVarList[i] - current_.multiplier) < 1e-4f) current_.awardReached = static_cast<int>(i) + 1;
}

// Moves the runner sideways to the lane chosen for the next gate. Only the x axis is steered.
void Autoplay::steerRunner(Qrn_Mode_2& mode, Qrn_Mode_2_Player& runner) {
  engine::InputSystem* input = InputOf(scene_);
  if (!input || gestureRunning()) return;
  // The next open gate ahead of the runner.
  const float z = runner.node().position().z;
  engine::Node* next = nullptr;
  Qrn_Mode_2_Problem* problem = nullptr;
  for (const auto& handle : mode.Problems()) {
    engine::Node* gate = handle.get();
    engine::Node* first = gate ? gate->child(0) : nullptr;
    auto* p = first ? first->getComponent<Qrn_Mode_2_Problem>() : nullptr;
    // Closed means the opposite of the duel gates: here a closed gate is done with and skipped,
    // there an open one is.
    if (!p || p->IsClosed() || gate->position().z < z) continue;
    next = gate;
    problem = p;
    break;
  }
  if (!next) {
    if (steering_) releaseSteering();
    return;
  }
  if (runnerGate_.get() != next) {
    // Pick the lane once per gate: a right option at the rate `skill`.
    runnerGate_ = next;
    std::vector<engine::Node*> right, wrong;
    if (engine::Node* holder = problem->m_OptionTra_Obj.get()) {
      for (const auto& child : holder->children()) {
        auto* option = child->getComponent<Qrn_Mode_2_Option>();
        if (child->activeSelf() && option) (option->isAnswer ? right : wrong).push_back(child.get());
      }
    }
    engine::Random& r = random();
    // At skill 0.7 about 30% of the gates get a wrong lane. A gate without right options gets a
    // wrong one, and a gate without wrong options a right one.
    bool pickWrong = !wrong.empty() && (right.empty() || r.value() >= options_.skill);
    std::vector<engine::Node*>& pool = pickWrong ? wrong : right;
    // The goal is fixed when the gate is picked; with no options at all the runner keeps its
    // present x.
    runnerGoalX_ = pool.empty() ? runner.node().position().x
                                : pool[static_cast<size_t>(r.range(0, static_cast<int32_t>(pool.size())))]->position().x;
  }
  using Clock = engine::ScriptedPointer::Clock;
  if (!steering_) {
    steerPointer_ = restPoint();
    input->addScript(engine::ScriptedPointer(Clock::Frames).press(0, steerPointer_));
    steering_ = true;
    return;
  }
  const float gain = runner.moveSpeedX * 0.01f;  // units per pixel
  if (gain <= 0) return;
  // At moveSpeedX 5 a pixel is 0.05 units, so a goal 2 units to the right asks for 40 pixels.
  float pixels = std::clamp((runnerGoalX_ - runner.node().position().x) / gain, -kSteerPixelsPerFrame,
                            kSteerPixelsPerFrame);
  if (std::abs(pixels) < 0.5f) return;
  engine::Vec2 to = steerPointer_ + engine::Vec2{pixels, 0};
  if (to.x < kScreenMargin || to.x > options_.screen.x - kScreenMargin) {
    // The thumb reaches the edge: lift it and put it down again in the middle.
    releaseSteering();
    return;
  }
  steerPointer_ = to;
  input->addScript(engine::ScriptedPointer(Clock::Frames).move(0, steerPointer_));
}

void Autoplay::tapGauge() {
  engine::InputSystem* input = InputOf(scene_);
  if (!input) return;
  // The steering finger has to be lifted before it can tap, so the first tap waits for a later
  // call.
  if (steering_) {
    releaseSteering();
    return;
  }
  Qrn_Mode_2_UIPlay* gauge = Qrn_Mode_2_UIPlay::instance;
  engine::Node* button = gauge ? gauge->m_AddSpeed_Btn_Obj.get() : nullptr;
  auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
  // The pause between taps is 0.2 s at skill 1 and 0.4 s at 0.5; below 0.25 it stays at 0.8 s,
  // which also keeps skill 0 from dividing by zero.
  if (!rect || gestureRunning() || scene_.time().gameTime < nextTapAt_) return;
  // A quick thumb taps five times a second; a less practised one more slowly.
  nextTapAt_ = scene_.time().gameTime + kRunnerTapInterval / std::max(options_.skill, 0.25f);
  // On a screen canvas a world unit is a window pixel.
  engine::Vec3 at = rect->worldCenter();
  input->addScript(engine::ScriptedPointer().tap(0, {at.x, at.y}));
}

}  // namespace app
