/*
 * Plays the opponent in a duel: it runs down its track, halts at closed doors, throws balls at the
 * options of gates, and makes the game a loss when it gets to the finish. Init draws its look and
 * its ball each time the component is enabled, and OnStartGame sets it going with a ball in hand.
 * From then on the frame update moves it, refills the hand and throws, after which the ball steers
 * itself. OnSilly and OnFail are the two closing poses.
 */
#include "modes/duel/qrn_duel_enemy.h"

#include "data/game_random.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "engine/anim/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_problem.h"
#include "modes/duel/duel_track_probe.h"
#include "modes/duel/qrn_duel_ball.h"
#include "modes/duel/qrn_player_hand.h"

namespace {
// Gives null for an empty list. The upper bound of Range must be exclusive for the index to stay
// inside, and the pointer refers into the list itself.
template <class T>
const T* Draw(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(GameRandom::Range(0, static_cast<int32_t>(list.size())))];
}
}  // namespace

void Qrn_DuelEnemy::SetAnimState(int32_t state) {
  if (engine::Animator* a = animator.get()) a->setInteger("AnimState", state);
}

void Qrn_DuelEnemy::SetHandsIk(bool active) {
  Qrn_PlayerHand* hand = Qrn_PlayerHand::Ensure(m_PersonModel_Obj.get(), m_LaunchPos_Tra.get());
  if (!hand) return;
  if (active) hand->OnIsIkActive_True();
  else hand->OnIsIkActive_False();
}

void Qrn_DuelEnemy::DestroyBallInHand() {
  if (engine::Node* ball = ballObj.get()) scene().destroy(ball);
  ballObj = nullptr;
}

void Qrn_DuelEnemy::onEnable() { Init(); }

void Qrn_DuelEnemy::Init() {
  const EnemyData* record = Draw(UI_Config::enemyConfig.enemies);
  curCorrectOdds = startCorrectOdds;
  throwCount = 0;
  rightAimCount = 0;
  SetAnimState(0);
  // Undoes the half turn that OnSilly makes.
  node().setEulerAngles({0, 0, 0});
  SetHandsIk(false);

  if (Qrn_Game* game = Qrn_Game::instance; game && !game->m_Country_Sprites.empty()) {
    // The list was just tested for entries, so Draw's result can be dereferenced here.
    if (auto flag = *Draw(game->m_Country_Sprites); flag && m_Country_Img) m_Country_Img->sprite = flag;
  }
  if (engine::Text* name = m_Name_Text.get()) name->setText(record ? record->name : std::string());

  if (engine::Node* old = hatObj.get()) scene().destroy(old);
  hatObj = nullptr;
  if (const HatData* hat = Draw(UI_Config::hatConfig.hats)) {
    auto prefab = UI_Config::LoadObj(hat->prefab);
    if (prefab && m_Hat_Tra) {
      hatObj = engine::instantiate(scene(), prefab.get(), m_Hat_Tra.get());
      hatObj->setLocalPosition({0, 0, 0});
    }
  }

  // A ball still in hand comes from the earlier template, and OnInit_Ball would keep it instead of
  // making one from the new pick.
  DestroyBallInHand();
  if (const BallData* ball = Draw(UI_Config::ballConfig.balls)) {
    ballID = ball->id;
    m_Ball_Prefab = UI_Config::LoadObj(ball->prefab);
  }
}

void Qrn_DuelEnemy::OnStartGame() {
  isWin = false;
  isArrived = false;
  isMove = true;
  SetHandsIk(true);
  OnInit_Ball();
}

// The two probes set isMove, isLaunch and curProblem after the steps that read them, so a door or
// gate takes effect one frame later.
void Qrn_DuelEnemy::onUpdate() {
  OnUpdate_Move();
  OnUpdate_IsCreateBall();
  OnUpdate_IsCanMove();
  OnUpdate_IsRandomLaunch();
  OnUpdate_IsCanLaunch();
}

void Qrn_DuelEnemy::OnUpdate_Move() {
  if (!isMove || !Qrn_Game::IsPlaying()) return;
  SetAnimState(1);
  node().translate({0, 0, moveSpeed * Component::time().delta}, true);
  // endPos holds a finish point only once onTriggerEnter has set isWin.
  if (!isWin || isArrived) return;
  if (duel::HasArrived(node().position(), endPos)) OnMove_GameWinPos();
}

void Qrn_DuelEnemy::OnMove_GameWinPos() {
  isArrived = true;
  if (Qrn_Game::instance) Qrn_Game::instance->OnGame_Fail();
}

void Qrn_DuelEnemy::OnUpdate_IsCreateBall() {
  if (isWin || !Qrn_Game::IsPlaying() || ballObj) return;
  curTime += Component::time().delta;
  if (curTime >= createInterval) OnInit_Ball();
}

// Rewrites isMove on every frame of play, so the opponent runs on by itself when the door opens.
// The stop made by OnSilly or OnFail therefore lasts only when play is over.
void Qrn_DuelEnemy::OnUpdate_IsCanMove() {
  if (!Qrn_Game::IsPlaying()) return;
  if (duel::WallAhead(node())) {
    isMove = false;
    SetAnimState(0);
  } else {
    isMove = true;
  }
}

void Qrn_DuelEnemy::OnUpdate_IsRandomLaunch() {
  if (isWin || !Qrn_Game::IsPlaying() || !ballObj) return;
  // The member time hides the base class's function, hence the qualified call. The count isn't
  // capped: with an interval of 2 and a gate first seen after 3 seconds, the throw follows on the
  // next frame.
  time += Component::time().delta;
  if (time >= launchInterval) OnRandomLaunchBall();
}

void Qrn_DuelEnemy::OnUpdate_IsCanLaunch() {
  if (!Qrn_Game::IsPlaying()) return;
  if (engine::Node* gate = duel::GateAhead(node(), launchDis)) {
    isLaunch = true;
    curProblem = gate;
  } else {
    isLaunch = false;
    curProblem = nullptr;
  }
}

void Qrn_DuelEnemy::OnInit_Ball() {
  if (ballObj) return;
  curTime = 0;
  if (engine::Node* ball = NewHeldBall(scene(), m_Ball_Prefab, m_LaunchPos_Tra.get(), family, "duel opponent")) ballObj = ball;
}

// Throws the held ball at one option of the gate ahead. The early returns leave the ball and the
// timer as they are, so the throw is tried again on the next frame.
void Qrn_DuelEnemy::OnRandomLaunchBall() {
  engine::Node* gate = curProblem.get();
  Qrn_Problem* problem = gate ? gate->getComponent<Qrn_Problem>() : nullptr;
  if (!isLaunch || !problem) return;
  OnInit_Ball();
  Qrn_DuelBall* ball = ballObj ? ballObj->getComponent<Qrn_DuelBall>() : nullptr;
  engine::Node* holder = problem->m_OptionTra_Obj.get();
  if (!ball || !holder || holder->childCount() == 0) return;

  int32_t a = GameRandom::Range(0, 100);
  engine::Node* target = nullptr;
  bool right = AimsRight(curCorrectOdds, a);
  if (right && !problem->answerObj_List.empty()) {
    size_t i = static_cast<size_t>(GameRandom::Range(0, static_cast<int32_t>(problem->answerObj_List.size())));
    target = problem->answerObj_List[i].get();
  }
  if (!target) {
    if (right) engine::log::warn("duel opponent: gate %s has no right option to aim at", gate->name().c_str());
    // rightAimCount counts only targets taken from answerObj_List, though the random pick below
    // may also land on a right option.
    right = false;
    // Only at shown options: a ball sent to a hidden slot would fly at nothing.
    std::vector<engine::Node*> shown;
    for (const auto& slot : holder->children())
      if (slot->activeSelf()) shown.push_back(slot.get());
    if (shown.empty()) return;
    target = shown[static_cast<size_t>(GameRandom::Range(0, static_cast<int32_t>(shown.size())))];
  }
  curLaunchSpeed = {launchSpeed, 0, 0};
  // Raised after the draw, so it counts from the next throw: starting at 40 with a step of 10, the
  // throws use 40, 50, 60. Init sets it back.
  curCorrectOdds += launchBallAddOdds;
  ++throwCount;
  if (right) ++rightAimCount;
  engine::Node* anchor = Qrn_GameTra::instance ? Qrn_GameTra::instance->m_Ball_Tra.get() : nullptr;
  // Kind 2 takes its speed from the x component. The target's position is passed as it is now, so
  // the ball won't follow an option that moves.
  ball->Init(curLaunchSpeed, anchor, &node(), target->position(), 2);
  curTime = 0;
  // Emptying the hand lets the refill timer run and keeps DestroyBallInHand away from a ball in
  // flight.
  ballObj = nullptr;
  time = 0;
}

void Qrn_DuelEnemy::OnLaunchBall() {
  Qrn_DuelBall* ball = ballObj ? ballObj->getComponent<Qrn_DuelBall>() : nullptr;
  if (!ball) return;
  engine::Node* anchor = Qrn_GameTra::instance ? Qrn_GameTra::instance->m_Ball_Tra.get() : nullptr;
  ball->Init(curLaunchSpeed, anchor, &node(), {0, 0, 0}, 2);
  curTime = 0;
  ballObj = nullptr;
}

void Qrn_DuelEnemy::onTriggerEnter(engine::Node& other) {
  if (other.layer() != engine::Layers::find(StaticData::GameWin) || isWin) return;
  engine::Node* point = other.parent() ? other.parent() : &other;
  endPos = point->position();
  endPos.y = 0;
  // Besides ignoring further finish triggers, this stops refills and throws.
  isWin = true;
  if (Qrn_Game::IsPlaying()) Qrn_Game::instance->OnGame_Fail();
}

void Qrn_DuelEnemy::OnSilly() {
  isMove = false;
  isLaunch = false;
  // Turned round, the overhead label would read mirrored and fill the win view.
  if (engine::Node* label = m_UI_Obj.get()) label->setActive(false);
  if (engine::Animator* a = animator.get()) a->play("Silly");
  SetAnimState(2);
  SetHandsIk(false);
  node().rotate({0, 180, 0}, true);
}

void Qrn_DuelEnemy::OnFail() {
  isMove = false;
  isLaunch = false;
  // Unlike OnSilly, this pose also gives up the held ball.
  DestroyBallInHand();
  if (engine::Animator* a = animator.get()) a->play("Fail");
  SetAnimState(3);
  SetHandsIk(false);
}
