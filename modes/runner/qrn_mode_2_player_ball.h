// The ball the seesaw launches: it rises straight up the award column with
// the runner's launch speed as its power, breaks every award it is strong
// enough for, reports the win at the first award that holds it (or at the
// top), then falls back to the ground. The camera rides with it while the
// match plays.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class Qrn_Mode_2_PlayerBall final : public engine::Component {
 public:
  static inline Qrn_Mode_2_PlayerBall* instance = nullptr;

  float speedG = 10;     // downward acceleration while falling back
  float launchSpeed = 0;  // rising speed, units per second
  float speed = 0;        // power, compared with each award's threshold

  void Init(engine::Vec3 _pos);
  void OnLaunch(float _speed);
  void OnSubSpeed();

  bool IsLaunch() const { return isLaunch; }
  int32_t MoveState() const { return moveState; }
  float CurSpeed() const { return curSpeed; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("speedG", &Qrn_Mode_2_PlayerBall::speedG);
    t.field("launchSpeed", &Qrn_Mode_2_PlayerBall::launchSpeed);
    t.field("speed", &Qrn_Mode_2_PlayerBall::speed);
  }

 protected:
  void onCreate() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void onUpdate() override;
  void onTriggerEnter(engine::Node& other) override;

 private:
  float curSpeed = 0;  // vertical speed while falling back
  bool isLaunch = false;
  int32_t moveState = 0;  // 0 rising, 1 falling back
};
