// A ball thrown in the duel modes (Qrn_Mode_1_Ball and its twin
// Qrn_Mode_3_Ball), attached to the ball in a character's hand and inert
// until launched. Kind 0: a physics throw with gravity that lives lifeTime
// seconds. Kind 1: the final steered flight down the reward row, straight
// ahead at a speed that grows with each broken target, steered sideways and
// up by dragging; it reports the win exactly once. Kind 2: the opponent's
// homing throw, straight to its option; it bounces off as a kind-0 ball.
//
// The steered flight decides "passed a target" from the position the physics
// has already swept (recorded each physics tick), not from where the frame
// has just moved it: otherwise at long frames the ball would pass a hit zone
// before the step that reports entering it.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "match/qrn_ball.h"

namespace engine {
class RigidBody;
class Scene;
class SphereCollider;
class Template;
}  // namespace engine

class Qrn_DuelBall : public Qrn_Ball {
 public:
  explicit Qrn_DuelBall(int32_t family) : family(family) {}

  float endTime = 2;
  float lifeTime = 5;  // seconds an ordinary throw lives
  float speed = 1;     // steering gain of the steered flight

  void Init(engine::Vec3 _speed, engine::Node* _parent, engine::Node* _obj, engine::Vec3 _endPos,
            int32_t _type) override;

  void OnUpdate_Move_1();
  void OnUpdate_Move_2();

  int32_t Family() const { return family; }
  int32_t Type() const { return type; }
  bool IsLaunch() const { return isLaunch; }
  bool IsMove() const { return isMove; }
  bool IsMove_2() const { return isMove_2; }
  bool IsCollider() const { return isCollider; }
  engine::Vec3 EndPos() const { return endPos; }
  // The option this ball answered with, once it has touched one.
  engine::Node* HitOption() const { return hitOption.get(); }
  // The steered flight has reported its win.
  bool HasReportedWin() const { return reportedWin; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("endTime", &Qrn_DuelBall::endTime);
    t.field("lifeTime", &Qrn_DuelBall::lifeTime);
    t.field("speed", &Qrn_DuelBall::speed);
  }

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onContactBegin(const engine::Contact& contact) override;
  void onTriggerEnter(engine::Node& other) override;

 private:
  engine::RigidBody* Body() const;
  engine::SphereCollider* Sphere() const;
  // The steered ball is stopped by a whole pane: it falls back.
  void Drop();
  void Bounce();
  // A homing ball whose option is gone drops under gravity and lives out its time.
  void FallAway();
  void ReportWin();
  void OnUpdate_Steer();
  void OnUpdate_PassTargets();
  void ResolvePendingPane();

  int32_t family;
  float curTime = 0;
  bool isLaunch = false;
  bool isCollider = false;  // touched an option; later contacts are ignored
  engine::Vec3 moveSpeed;
  int32_t type = 0;
  engine::Vec3 mouseStartPos, mouseEndPos;
  bool isMove = false;
  bool isMove_2 = false;
  engine::Vec3 endPos;
  engine::Vec3 oriPos;
  engine::Vec3 direction;
  // Steered flight: the next target of the row to pass, and the ball's z as
  // the last physics step swept it.
  int32_t nextAward = 0;
  float sweptZ = 0;
  bool hasSweptZ = false;
  bool reportedWin = false;
  // The target whose pane the steered ball entered in the last step.
  engine::Handle<engine::Node> pendingPane;
  engine::Handle<engine::Node> hitOption;
  engine::Handle<engine::Node> thrower;
};

// A fresh ball of `family` in the thrower's hand at `mount`, made from the
// thrower's ball template; nothing, with a log line naming `who`, when there is none.
engine::Node* NewHeldBall(engine::Scene& scene, const std::shared_ptr<const engine::Template>& source,
                          engine::Node* mount, int32_t family, const char* who);
