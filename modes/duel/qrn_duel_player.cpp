/*
 * Runs the player's character: it walks the track, stops at walls, turns a drag into an aimed
 * throw and fires one last ball after the finish. onUpdate drives normal play, with ballObj as the
 * ball in hand, cubePos as the aim vector and curLaunchSpeed as the velocity derived from it.
 * isLaunch opens aiming shortly after OnStartGame. Touching the finish sets isWin, which ends
 * normal throws; on arrival a sequence moves the game to its Win state and calls OnLaunchBall_2,
 * whose ball stays in ballObj so that it can be steered.
 */
#include "modes/duel/qrn_duel_player.h"

#include <cmath>

#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "modes/duel/duel_track_probe.h"
#include "modes/duel/qrn_duel_ball.h"
#include "modes/duel/qrn_duel_mode.h"
#include "modes/duel/qrn_mode_1_player.h"
#include "modes/duel/qrn_mode_3_player.h"
#include "modes/duel/qrn_player_hand.h"

Qrn_DuelPlayer* DuelPlayerOf(int32_t family) {
  if (family == 3) return Qrn_Mode_3_Player::instance;
  return Qrn_Mode_1_Player::instance;
}

// Points are relative to the launch point, and the first is always zero. With speed (0, 10, 10),
// gravity 9.8 and interval 0.1, the second is (0, 0.951, 1) and the third (0, 1.804, 2).
void Qrn_DuelPlayer::ArcPoints(engine::Vec3 speed, float gravity, float interval, int32_t sum,
                               std::vector<engine::Vec3>& out) {
  out.clear();
  for (int32_t k = 0; k < sum; ++k) {
    float t = interval * static_cast<float>(k);
    out.push_back({speed.x * t, t * (speed.y - 0.5f * gravity * t), speed.z * t});
  }
}

// Works out the pointer drag that would make OnUpdate_AimAtLine throw at target. A false result
// has two meanings: with bad tuning values or a target not ahead of the hand drag stays zero,
// while for a target out of range drag still holds the 45 degree aim.
bool Qrn_DuelPlayer::DragToward(engine::Vec3 target, float gravity, engine::Vec2& drag, engine::Vec3 lead) const {
  drag = {0, 0};
  engine::Node* hand = m_LaunchPos_Tra.get();
  if (!hand || startPos.z <= 0 || posSpeed <= 0) return false;
  engine::Vec3 d = target - (hand->position() + lead);
  float D = std::sqrt(d.x * d.x + d.z * d.z);
  if (D <= 1e-4f || d.z <= 0) return false;
  float v = launchSpeed, g = gravity;
  // A negative disc means that no angle reaches the target at this speed. At speed 20, gravity 9.8
  // and a level target 20 away, disc is 121584 and tanTheta about 0.26, an angle near 14.7
  // degrees.
  float disc = v * v * v * v - g * (g * D * D + 2 * d.y * v * v);
  bool reachable = disc >= 0 && g > 0;
  // The lower of the two arcs that reach the target; 45 degrees when none does.
  float tanTheta = reachable ? (v * v - std::sqrt(disc)) / (g * D) : 1.0f;
  float cosTheta = 1.0f / std::sqrt(1 + tanTheta * tanTheta);
  engine::Vec3 dir{d.x / D * cosTheta, tanTheta * cosTheta, d.z / D * cosTheta};
  // The drag moves the aim vector in x and y only; its z stays startPos.z.
  engine::Vec3 aim = dir * (startPos.z / dir.z);
  // This inverts the step in OnUpdate_AimAtLine, where each unit of pointer travel adds 0.01 *
  // posSpeed to cubePos. The two formulas must change together.
  drag = {(aim.x - startPos.x) / (0.01f * posSpeed), (aim.y - startPos.y) / (0.01f * posSpeed)};
  return reachable;
}

void Qrn_DuelPlayer::SetAnimState(int32_t state) {
  if (engine::Animator* a = animator.get()) a->setInteger("AnimState", state);
}

void Qrn_DuelPlayer::SetHandsIk(bool active) {
  Qrn_PlayerHand* hand = Qrn_PlayerHand::Ensure(m_PersonModel_Obj.get(), m_LaunchPos_Tra.get());
  if (!hand) return;
  if (active) hand->OnIsIkActive_True();
  else hand->OnIsIkActive_False();
}

Qrn_DuelBall* Qrn_DuelPlayer::BallOf(engine::Node* ball) const {
  return ball ? ball->getComponent<Qrn_DuelBall>() : nullptr;
}

void Qrn_DuelPlayer::Init() {
  // Showing the label and turning the character forward undo what OnSilly did at the end of an
  // earlier level.
  engine::setShown(m_UI_Obj.get(), true);
  engine::setShown(m_Effect_Obj.get(), false);
  SetAnimState(0);
  node().setEulerAngles({0, 0, 0});
  cubePos = startPos;
  curLaunchSpeed = cubePos.normalized() * launchSpeed;
  SetHandsIk(false);

  int32_t recentBall = UserData::GetRecentBall();
  // The prefab is loaded again only when the chosen ball has changed. An id without a record
  // leaves the previous prefab in place.
  if (ballID == 0 || ballID != recentBall) {
    ballID = recentBall;
    if (const BallData* data = UI_Config::GetBallData(ballID)) m_Ball_Prefab = UI_Config::LoadObj(data->prefab);
    else engine::log::warn("duel player: no ball record with id %d", ballID);
  }
  int32_t recentHat = UserData::GetRecentHat();
  // An unchanged hat is kept from level to level. On a change the old one is destroyed first, and
  // an id of zero or less means a bare head.
  if (hatID == 0 || hatID != recentHat) {
    if (engine::Node* old = hatObj.get()) scene().destroy(old);
    hatObj = nullptr;
    hatID = recentHat;
    if (hatID > 0) {
      const HatData* data = UI_Config::GetHatData(hatID);
      auto prefab = data ? UI_Config::LoadObj(data->prefab) : nullptr;
      if (prefab && m_Hat_Tra) {
        hatObj = engine::instantiate(scene(), prefab.get(), m_Hat_Tra.get());
        hatObj->setLocalPosition({0, 0, 0});
      }
    }
  }
}

void Qrn_DuelPlayer::OnStartGame() { startSequence(IOnStartGame()); }

// The ball appears in the hand at once, but isLaunch stays false for 0.2 seconds, so a press or
// release in that time neither aims nor throws.
engine::Sequence Qrn_DuelPlayer::IOnStartGame() {
  isWin = false;
  isArrived = false;
  isMove = true;
  isLaunch = false;
  if (Qrn_CameraShare* rig = Qrn_CameraShare::instance) {
    rig->OnSetTargetObj(&node(), 0);
    rig->Init();
  }
  engine::setShown(m_Effect_Obj.get(), false);
  SetHandsIk(true);
  OnInit_Ball();
  co_await engine::waitSeconds(0.2f);
  cubePos = startPos;
  isLaunch = true;
  curLaunchSpeed = cubePos.normalized() * launchSpeed;
}

// The order matters: the wall test comes after the move, so it decides whether the next frame
// walks. The press is recorded before aiming, because a throw in the same frame would empty the
// hand and change the reason.
void Qrn_DuelPlayer::onUpdate() {
  OnUpdate_Move();
  OnUpdate_IsCreateBall();
  OnUpdate_IsCanMove();
  OnUpdate_Press();
  OnUpdate_AimAtLine();
}

void Qrn_DuelPlayer::OnUpdate_Press() {
  if (!engine::pointerOf(scene()).pressed()) return;
  ++pressCount;
  pressReason = CannotThrowReason();
}

void Qrn_DuelPlayer::OnUpdate_Move() {
  if (!isMove || !Qrn_Game::IsPlaying()) return;
  SetAnimState(1);
  node().translate({0, 0, moveSpeed * time().delta}, true);
  // Touching the finish only sets isWin; the character keeps walking until it reaches endPos, and
  // isArrived lets that count once.
  if (!isWin || isArrived) return;
  if (duel::HasArrived(node().position(), endPos)) OnMove_GameWinPos();
}

// The timer runs only while the hand is empty, and stops for good at the finish, where
// OnLaunchBall_2 supplies the ball itself.
void Qrn_DuelPlayer::OnUpdate_IsCreateBall() {
  if (isWin || !Qrn_Game::IsPlaying() || ballObj) return;
  curTime += time().delta;
  if (curTime >= createInterval) OnInit_Ball();
}

// During play this overwrites isMove every frame, so code that wants the character to stand still
// must also take the game out of Playing.
void Qrn_DuelPlayer::OnUpdate_IsCanMove() {
  if (!Qrn_Game::IsPlaying()) return;
  if (duel::WallAhead(node())) {
    isMove = false;
    SetAnimState(0);
  } else {
    isMove = true;
  }
}

// A press restarts the aim from startPos, holding bends it and a release throws. Only the
// direction comes from the drag: the vector is normalized, so the speed is always launchSpeed.
void Qrn_DuelPlayer::OnUpdate_AimAtLine() {
  if (isWin || !Qrn_Game::IsPlaying() || !isLaunch) return;
  const engine::Pointer& pointer = engine::pointerOf(scene());
  engine::Vec3 at{pointer.position().x, pointer.position().y, 0};
  if (pointer.pressed()) {
    mouseStartPos = mouseEndPos = at;
    cubePos = startPos;
    curLaunchSpeed = cubePos.normalized() * launchSpeed;
    OnDrawLine(curLaunchSpeed);
  }
  if (pointer.held()) {
    mouseStartPos = at;
    // mouseEndPos holds the pointer position of the previous frame, so the steps add up. With
    // posSpeed 1, three frames of 10 units to the right move cubePos.x by 0.3 in all.
    playerInput = {at.x - mouseEndPos.x, at.y - mouseEndPos.y};
    cubePos.x += playerInput.x * 0.01f * posSpeed;
    cubePos.y += playerInput.y * 0.01f * posSpeed;
    curLaunchSpeed = cubePos.normalized() * launchSpeed;
    OnDrawLine(curLaunchSpeed);
    mouseEndPos = mouseStartPos;
  }
  if (pointer.released()) {
    // Resetting cubePos does not spoil the throw, because OnLaunchBall uses curLaunchSpeed, which
    // still holds the last aim.
    cubePos = startPos;
    OnLine_Clean();
    OnLaunchBall();
  }
}

// kCanThrow also covers the cases where a press is not meant for throwing, such as a game out of
// play, so it does not promise that a release will throw.
int32_t Qrn_DuelPlayer::CannotThrowReason() const {
  Qrn_Game* game = Qrn_Game::instance;
  if (!game) return kCanThrow;
  if (isWin) {
    // From the finish line until the final ball flies; then a drag steers it.
    if (game->gameState != GameState::Playing && game->gameState != GameState::Win) return kCanThrow;
    Qrn_DuelBall* ball = BallOf(ballObj.get());
    return ball && ball->IsLaunch() ? kCanThrow : kAtFinish;
  }
  // Out of play the screens take the touch.
  if (game->gameState != GameState::Playing) return kCanThrow;
  if (!isLaunch) return kNotReady;
  if (!ballObj) return m_Ball_Prefab ? kBallComing : kNoBall;
  return kCanThrow;
}

// This works because OnLaunchBall_2 leaves ballObj set after the throw, whereas OnLaunchBall
// clears it.
bool Qrn_DuelPlayer::SteersFinalBall() const {
  Qrn_DuelBall* ball = isWin ? BallOf(ballObj.get()) : nullptr;
  return ball && ball->IsLaunch() && ball->IsMove() && ball->IsMove_2();
}

// Rays start from the world position of the aim node plus the raw offsets, while the dots use the
// same offsets as local positions. The two agree only while the dots' parent sits at the aim node
// with no rotation or scale.
void Qrn_DuelPlayer::OnDrawLine(engine::Vec3 _speed) {
  engine::Node* aim = m_AimAtLine_Tra.get();
  if (!ballObj || !aim) return;
  ArcPoints(_speed, G, aimatInterval, aimatSum, posList);

  engine::Node* dots = aim->child(0);
  engine::Node* marker = aim->child(1);
  engine::PhysicsWorld* world = engine::PhysicsWorld::of(scene());
  engine::RayOptions options;
  options.layerMask = engine::Layers::mask(StaticData::Wall) | engine::Layers::mask(StaticData::Plane);
  const engine::Vec3 origin = aim->position();
  // A hit between points 4 and 5 shows five dots, 0 to 4, and puts the marker at the hit. With no
  // hit, aimatSum - 1 dots are shown and the marker is hidden.
  int32_t shown = aimatSum - 1;
  bool hit = false;
  for (int32_t k = 0; world && k + 1 < static_cast<int32_t>(posList.size()); ++k) {
    engine::Vec3 from = origin + posList[k];
    engine::Vec3 step = posList[k + 1] - posList[k];
    float length = step.length();
    // Two equal points give no direction to cast along, and the division below would be by zero.
    if (length <= 0) continue;
    if (auto ray = world->raycast(from, step / length, length, options)) {
      if (marker) marker->setPosition(ray->point);
      shown = k + 1;
      hit = true;
      break;
    }
  }
  engine::setShown(marker, hit);
  if (!dots) return;
  // Dots are reused: all are switched off, then as many as needed come back on, and the first is
  // copied when there are too few. It must therefore exist as a template.
  for (const auto& dot : dots->children()) dot->setActive(false);
  for (int32_t j = 0; j < shown; ++j) {
    engine::Node* dot = dots->child(static_cast<size_t>(j));
    if (!dot) {
      engine::Node* first = dots->child(0);
      if (!first) return;
      dot = engine::instantiate(scene(), *first, dots);
    }
    dot->setActive(true);
    dot->setLocalPosition(posList[j]);
  }
}

void Qrn_DuelPlayer::OnLine_Clean() {
  engine::Node* aim = m_AimAtLine_Tra.get();
  if (!aim) return;
  engine::setShown(aim->child(1), false);
  if (engine::Node* dots = aim->child(0))
    for (const auto& dot : dots->children()) dot->setActive(false);
}

void Qrn_DuelPlayer::OnInit_Ball() {
  if (ballObj) return;
  // The timer is reset before the spawn is tried, so after a failure the next attempt waits a full
  // createInterval and is not repeated every frame.
  curTime = 0;
  if (engine::Node* ball = NewHeldBall(scene(), m_Ball_Prefab, m_LaunchPos_Tra.get(), family, "duel player")) ballObj = ball;
}

// Clearing ballObj hands the ball over to its own flight and lets OnUpdate_IsCreateBall start
// timing the next one. With an empty hand nothing happens.
void Qrn_DuelPlayer::OnLaunchBall() {
  Qrn_DuelBall* ball = BallOf(ballObj.get());
  if (!ball) return;
  engine::Node* anchor = Qrn_GameTra::instance ? Qrn_GameTra::instance->m_Ball_Tra.get() : nullptr;
  ball->Init(curLaunchSpeed, anchor, &node(), {0, 0, 0}, 0);
  engine::log::info("duel: the player threw a ball at %.1f m/s", curLaunchSpeed.length());
  PlayThrowSound();
  curTime = 0;
  ballObj = nullptr;
}

void Qrn_DuelPlayer::PlayThrowSound() {
  if (UI_Config* config = UI_Config::instance) config->PlaySound("Audio/throw", node(), 0.8f);
}

// The isWin test makes a second finish trigger harmless. Any ball still in the hand is kept and
// becomes the final one.
void Qrn_DuelPlayer::onTriggerEnter(engine::Node& other) {
  if (other.layer() != engine::Layers::find(StaticData::GameWin) || isWin) return;
  isWin = true;
  engine::Node* point = other.parent() ? other.parent() : &other;
  endPos = point->position();
  endPos.y = 0;
  Qrn_DuelMode* mode = DuelModeOf(family);
  Qrn_CameraShare* rig = Qrn_CameraShare::instance;
  engine::Node* mount = rig ? rig->node().child(0) : nullptr;
  if (mode && mode->m_Effect_Prefab && mount) {
    engine::Node* effect = engine::instantiate(scene(), mode->m_Effect_Prefab.get(), mount);
    effect->setLocalPosition({0, 0, 0});
    effect->setActive(true);
  }
}

void Qrn_DuelPlayer::OnMove_GameWinPos() {
  if (isArrived) return;
  isArrived = true;
  startSequence(IOnMove_GameWinPos());
}

engine::Sequence Qrn_DuelPlayer::IOnMove_GameWinPos() {
  // The state changes first, since OnUpdate_IsCanMove would otherwise set isMove back to true
  // during the wait.
  if (Qrn_Game::instance) Qrn_Game::instance->gameState = GameState::Win;
  isMove = false;
  isLaunch = false;
  // If the finish was touched in mid-drag, the aiming line is still drawn, and OnUpdate_AimAtLine
  // no longer runs far enough to remove it.
  OnLine_Clean();
  SetAnimState(0);
  engine::setShown(m_Effect_Obj.get(), true);
  co_await engine::waitSeconds(1.0f);
  engine::setShown(m_Effect_Obj.get(), false);
  OnLaunchBall_2();
}

// OnInit_Ball makes a ball only if none is held. The throw ignores the drag: it goes along
// startPos at launchSpeed_2, and the last argument of Init is 1 where a normal throw passes 0.
void Qrn_DuelPlayer::OnLaunchBall_2() {
  OnInit_Ball();
  cubePos = startPos;
  curLaunchSpeed = startPos.normalized() * launchSpeed_2;
  engine::Node* ball = ballObj.get();
  Qrn_DuelBall* piece = BallOf(ball);
  if (!piece) return;
  engine::Node* anchor = Qrn_GameTra::instance ? Qrn_GameTra::instance->m_Ball_Tra.get() : nullptr;
  piece->Init(curLaunchSpeed, anchor, &node(), {0, 0, 0}, 1);
  PlayThrowSound();
  engine::setShown(ball->child(0), true);
  Qrn_DuelMode* mode = DuelModeOf(family);
  engine::Node* player = mode ? mode->playerObj.get() : nullptr;
  Qrn_CameraShare* rig = Qrn_CameraShare::instance;
  // The player's eighth child is the viewpoint for the final flight. The camera jumps there before
  // the rig is told to follow the ball.
  if (engine::Node* view = player ? player->child(7) : nullptr; view && rig)
    rig->node().setPositionAndRotation(view->position(), view->rotation());
  if (rig) rig->OnSetTargetObj(ball, 1);
}

void Qrn_DuelPlayer::OnSilly() {
  isMove = false;
  isLaunch = false;
  // Turned round, the overhead label would read mirrored and fill the win view.
  if (engine::Node* label = m_UI_Obj.get()) label->setActive(false);
  if (engine::Animator* a = animator.get()) a->play("Silly");
  SetAnimState(2);
  SetHandsIk(false);
  node().setEulerAngles({0, 180, 0});
}

// A ball still in the hand is destroyed here, while balls already thrown are no longer in ballObj
// and are not touched.
void Qrn_DuelPlayer::OnFail() {
  isMove = false;
  isLaunch = false;
  if (engine::Node* ball = ballObj.get()) scene().destroy(ball);
  ballObj = nullptr;
  if (engine::Animator* a = animator.get()) a->play("Fail");
  SetAnimState(3);
  SetHandsIk(false);
}
