/*
 * Flies a thrown ball in one of three ways, set by the kind given to Init; until then both update
 * hooks return at once. A kind-1 ball is moved by the frame update, while physics ticks record how
 * far it got and settle the panes it entered. A kind-2 ball steps toward endPos, and a kind-0 ball
 * is left to its rigid body and a lifetime clock. Bounce and FallAway turn a ball into kind 0 in
 * mid-flight. isMove gates the scripted motion, isMove_2 the steering and the checks that can end
 * the game.
 */
#include "modes/duel/qrn_duel_ball.h"

#include <algorithm>

#include "data/static_data.h"
#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "match/qrn_award_var.h"
#include "match/qrn_game.h"
#include "match/qrn_option.h"
#include "match/stage_cache.h"
#include "modes/duel/qrn_duel_mode.h"
#include "modes/duel/qrn_duel_player.h"
#include "modes/duel/qrn_mode_1_ball.h"
#include "modes/duel/qrn_mode_3_ball.h"

namespace {

bool OnLayer(const engine::Node& node, const std::string& layer) { return node.layer() == engine::Layers::find(layer); }

// The reward target a pane (or a piece of it) belongs to: its parent's parent.
Qrn_AwardVar* AwardOfPane(const engine::Node& pane) {
  engine::Node* anchor = pane.parent();
  engine::Node* root = anchor ? anchor->parent() : nullptr;
  return root ? root->getComponent<Qrn_AwardVar>() : nullptr;
}

// Extra forward speed of the steered flight; without a config or a stage cache the ball keeps its
// base speed.
float SpeedVar() {
  UI_Config* config = UI_Config::instance;
  return config && config->stageCache ? config->stageCache->speedVar : 0.0f;
}

engine::Random& Effects(engine::Scene& scene) { return scene.random().stream("effects"); }

}  // namespace

engine::RigidBody* Qrn_DuelBall::Body() const { return node().getComponent<engine::RigidBody>(); }
engine::SphereCollider* Qrn_DuelBall::Sphere() const { return node().getComponent<engine::SphereCollider>(); }

void Qrn_DuelBall::onCreate() {
  isLaunch = false;
  if (engine::RigidBody* body = Body()) body->setUseGravity(false);
  if (engine::SphereCollider* sphere = Sphere()) sphere->setEnabled(false);
}

// Launches the ball out of the hand and under _parent. The body and the sphere may each be
// missing: that is logged, every use is tested, and the launch still goes ahead.
void Qrn_DuelBall::Init(engine::Vec3 _speed, engine::Node* _parent, engine::Node* _obj, engine::Vec3 _endPos,
                        int32_t _type) {
  type = _type;
  thrower = _obj;
  moveSpeed = _speed;
  isLaunch = false;
  isCollider = false;
  node().setParent(_parent, true);
  engine::RigidBody* body = Body();
  engine::SphereCollider* sphere = Sphere();
  if (!body || !sphere) engine::log::warn("duel ball: %s lacks a body or a sphere volume", node().name().c_str());
  if (sphere) sphere->setEnabled(true);
  endPos = _endPos;
  oriPos = node().position();
  if (type == 1) {
    if (body) body->setVelocity({0, 0, 0});
    // As a trigger the ball passes through panes and hears of them in onTriggerEnter; Drop makes
    // it solid again.
    if (sphere) sphere->setTrigger(true);
    // Targets before curAwardID are not tested in this flight.
    nextAward = Qrn_Game::instance ? Qrn_Game::instance->curAwardID : 0;
    // OnUpdate_PassTargets waits until a physics tick has recorded a position of this flight.
    hasSweptZ = false;
    reportedWin = false;
    pendingPane = nullptr;
  } else if (type == 2) {
    if (body) {
      body->setUseGravity(false);
      body->setVelocity({0, 0, 0});
    }
  } else if (body) {
    body->setUseGravity(true);
    body->setVelocity(_speed);
  }
  if (body) body->setAngularVelocity({0, 0, Effects(scene()).range(1.0f, 2.0f)});
  isLaunch = true;
  isMove = true;
  isMove_2 = true;
}

void Qrn_DuelBall::onUpdate() {
  if (!isLaunch) return;
  if (type == 1) {
    OnUpdate_Move_1();
  } else if (type == 2) {
    OnUpdate_Move_2();
  } else if (curTime >= lifeTime) {
    scene().destroy(&node());
  } else {
    // Only kind 0 advances curTime, so a homing ball that bounces starts its clock at zero and
    // still gets a full lifeTime.
    curTime += time().delta;
  }
}

void Qrn_DuelBall::onFixedUpdate() {
  if (!isLaunch || type != 1) return;
  // Every event of the last step has been delivered by now.
  ResolvePendingPane();
  if (isMove && isMove_2) {
    sweptZ = node().position().z;
    hasSweptZ = true;
  }
}

// Moves the steered ball one frame, then tests the targets and reads the drag. The pending pane is
// settled before the move, so a ball that a pane has stopped takes no further step. Once isMove_2
// is cleared the ball flies on ahead, but nothing more is tested or steered.
void Qrn_DuelBall::OnUpdate_Move_1() {
  if (!isMove) return;
  ResolvePendingPane();
  if (!isMove) return;
  // With moveSpeed.z 10, SpeedVar 2 and a frame of 0.05 s the ball advances 0.6 units.
  float step = (moveSpeed.z + SpeedVar()) * time().delta;
  node().translate(node().forward() * step, true);
  if (!isMove_2) return;

  Qrn_Game* game = Qrn_Game::instance;
  if (!game) return;
  if (game->awardObj_List.empty()) {
    // Nothing can stop the ball: the throw is over as soon as it leaves.
    engine::log::warn("duel ball: no reward targets in the row; the win is reported at once");
    isMove_2 = false;
    ReportWin();
    return;
  }
  if (game->curAwardID < 0 || static_cast<size_t>(game->curAwardID) >= game->awardObj_List.size()) return;
  OnUpdate_PassTargets();
  if (!isMove || !isMove_2) return;
  OnUpdate_Steer();
}

// Walks nextAward along the row as far as sweptZ reaches, so one call can pass several targets
// after a long frame. With broken mid-row targets at z 20 and 30, the next at 40 and sweptZ 33,
// the index moves up by two and the walk stops before 40. A target without a Qrn_AwardVar counts
// as unbroken.
void Qrn_DuelBall::OnUpdate_PassTargets() {
  Qrn_Game* game = Qrn_Game::instance;
  if (!game || !hasSweptZ) return;
  const auto& row = game->awardObj_List;
  while (nextAward >= 0 && static_cast<size_t>(nextAward) < row.size()) {
    engine::Node* target = row[static_cast<size_t>(nextAward)].get();
    bool last = static_cast<size_t>(nextAward) + 1 == row.size();
    if (!target) {
      ++nextAward;
      continue;
    }
    if (sweptZ < target->position().z) return;
    Qrn_AwardVar* var = target->getComponent<Qrn_AwardVar>();
    bool broken = var && var->isCollision;
    if (!broken) {
      // Past a whole target without its pane stopping it: stopped all the same.
      Drop();
      ReportWin();
      return;
    }
    if (last || (var && var->isEnd)) {
      isMove_2 = false;
      ReportWin();
      return;
    }
    ++nextAward;
  }
}

// Shifts the ball by the pointer's travel since the last frame, not to the pointer's place. On the
// press both points are equal, so the ball doesn't jump.
void Qrn_DuelBall::OnUpdate_Steer() {
  const engine::Pointer& pointer = engine::pointerOf(scene());
  engine::Vec3 at{pointer.position().x, pointer.position().y, 0};
  if (pointer.pressed()) mouseStartPos = mouseEndPos = at;
  if (!pointer.held()) return;
  mouseEndPos = at;
  float dx = mouseEndPos.x - mouseStartPos.x;
  float dy = mouseEndPos.y - mouseStartPos.y;
  Qrn_DuelMode* mode = DuelModeOf(family);
  engine::Vec2 scopeX = mode ? mode->ballScope_X : engine::Vec2{-1e6f, 1e6f};
  engine::Vec2 scopeY = mode ? mode->ballScope_Y : engine::Vec2{-1e6f, 1e6f};
  engine::Vec3 p = node().position();
  // At speed 1 a drag of 50 pointer units shifts the ball by 0.5 before the clamp. std::clamp
  // needs each scope's x to be no greater than its y.
  p.x = std::clamp(p.x + speed * 0.01f * dx, scopeX.x, scopeX.y);
  p.y = std::clamp(p.y + speed * 0.01f * dy, scopeY.x, scopeY.y);
  node().setPosition(p);
  // This frame's travel is used up; without this it would be added again on each held frame.
  mouseStartPos = mouseEndPos;
}

// Steps at most moveSpeed.x times the frame time and lands exactly on endPos when less is left. At
// speed 20 and 0.05 s the step is 1 unit: from 4 units away it covers a quarter of the way, from
// 0.6 it lands.
void Qrn_DuelBall::OnUpdate_Move_2() {
  if (!isMove) return;
  engine::Vec3 p = node().position();
  engine::Vec3 toEnd = endPos - p;
  float maxStep = moveSpeed.x * time().delta;
  float dist = toEnd.length();
  if (dist <= 1e-4f) {
    // Arrived a frame ago and nothing answered: the option was hidden or the
    // gate opened meanwhile. Hanging there frozen would look broken.
    FallAway();
    return;
  }
  engine::Vec3 next = dist <= maxStep || dist <= 0 ? endPos : p + toEnd * (maxStep / dist);
  node().setPosition(next);

  direction = next - oriPos;
  float length = direction.length();
  engine::PhysicsWorld* world = engine::PhysicsWorld::of(scene());
  if (world && length > 0 && isMove_2) {
    engine::RayOptions options;
    options.layerMask = engine::Layers::mask(StaticData::Wall);
    // The ray covers the stretch moved in this frame, so a pane jumped over between two frames is
    // still found.
    if (auto hit = world->raycast(oriPos, direction / length, length, options)) {
      Qrn_AwardVar* var = hit->node ? AwardOfPane(*hit->node) : nullptr;
      if (var && var->isCollision && var->isEnd) {
        isMove_2 = false;
        Drop();
        if (Qrn_Game::instance) Qrn_Game::instance->OnGame_Win();
      }
    }
  }
  oriPos = node().position();
}

void Qrn_DuelBall::onContactBegin(const engine::Contact& contact) {
  if (isCollider || !contact.other) return;
  engine::Node& other = *contact.other;
  if (OnLayer(other, StaticData::Option)) {
    isCollider = true;
    hitOption = &other;
    if (auto* option = other.getComponent<Qrn_Option>()) option->OnCollisionBall();
    Qrn_DuelPlayer* player = thrower ? thrower->getComponent<Qrn_DuelPlayer>() : nullptr;
    // Tested before Bounce below, which sets type to 0 and would make a homing ball look like an
    // ordinary throw.
    if (player && type == 0) player->OnBall_HitOption();
    if (type == 2) Bounce();
  } else if (OnLayer(other, StaticData::Wall) || OnLayer(other, StaticData::Problem)) {
    // This leaves isCollider unset, so the ball may still answer with an option it touches after
    // the bounce.
    if (type == 2) Bounce();
  }
}

void Qrn_DuelBall::onTriggerEnter(engine::Node& other) {
  if (!isMove || !isMove_2 || type != 1 || !OnLayer(other, StaticData::Wall)) return;
  Qrn_AwardVar* var = AwardOfPane(other);
  if (!var) return;
  // The hit zone in front of this pane may report in the same step, in either
  // order: decide once the step's events are all in.
  pendingPane = &var->node();
}

// Called from both the frame update and the physics tick; whichever comes first clears
// pendingPane, so a pane is settled once. A whole pane drops the ball and a broken end pane lets
// it fly on, both reporting the win. Any other broken pane changes nothing.
void Qrn_DuelBall::ResolvePendingPane() {
  engine::Node* target = pendingPane.get();
  pendingPane = nullptr;
  if (!target || !isMove || !isMove_2) return;
  Qrn_AwardVar* var = target->getComponent<Qrn_AwardVar>();
  if (!var) return;
  if (!var->isCollision) {
    Drop();
    ReportWin();
  } else if (var->isEnd) {
    isMove_2 = false;
    ReportWin();
  }
}

void Qrn_DuelBall::Drop() {
  isMove = false;
  if (engine::SphereCollider* sphere = Sphere()) sphere->setTrigger(false);
  if (engine::RigidBody* body = Body()) {
    body->setUseGravity(true);
    body->setVelocity({0, 1, -1});
  }
}

void Qrn_DuelBall::FallAway() {
  // Kind 0 puts the ball on the lifetime clock; as kind 2 with isMove cleared it would never be
  // removed.
  type = 0;
  isMove = false;
  if (engine::RigidBody* body = Body()) {
    body->setUseGravity(true);
    body->setVelocity({0, 0, 1});
  }
}

void Qrn_DuelBall::Bounce() {
  // Ends the homing, or the next frame would pull the ball back toward endPos.
  type = 0;
  engine::Random& random = Effects(scene());
  float rx = random.range(-5.0f, 5.0f);
  float ry = random.range(1.0f, 3.0f);
  if (engine::RigidBody* body = Body()) {
    body->setUseGravity(true);
    body->setVelocity({rx, ry, 5});
  }
}

void Qrn_DuelBall::ReportWin() {
  if (reportedWin) return;
  // Set before the call, so a report made from inside OnGame_Win is dropped too.
  reportedWin = true;
  if (Qrn_Game::instance) Qrn_Game::instance->OnGame_Win();
}

// The ball hangs at the origin of mount until Init moves it to another parent. Any family other
// than 3 gets a Qrn_Mode_1_Ball.
engine::Node* NewHeldBall(engine::Scene& scene, const std::shared_ptr<const engine::Template>& source,
                          engine::Node* mount, int32_t family, const char* who) {
  if (!source) {
    engine::log::warn("%s: no ball template; nothing to throw", who);
    return nullptr;
  }
  engine::Node* ball = engine::instantiate(scene, source.get(), mount);
  ball->setActive(true);
  ball->setLocalPosition({0, 0, 0});
  if (family == 3) ball->addComponent<Qrn_Mode_3_Ball>();
  else ball->addComponent<Qrn_Mode_1_Ball>();
  return ball;
}
