// The seesaw beyond the runner's finish: places the ball, builds the column
// of award targets above it and, when the runner lands on it, tips its board
// and launches the ball up the column with the runner's launch speed.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

class Qrn_Mode_2_Seesaw final : public engine::Component {
 public:
  static inline Qrn_Mode_2_Seesaw* instance = nullptr;

  engine::Handle<engine::Node> m_Collider_Obj;  // carries the Qrn_Mode_2_SeesawCollider
  engine::Handle<engine::Node> m_Cube_Obj;      // the board
  engine::Vec3 startAngle{12, 0, 0};
  engine::Vec3 endAngle{-12, 0, 0};
  engine::Handle<engine::Node> m_PlayerBall_Obj;  // child 1 shows while launched, child 2 is the camera point
  engine::Vec3 playerBallStartPos;
  engine::Handle<engine::Node> m_CameraPos_Tra;  // the camera while the runner jumps
  engine::Handle<engine::Node> m_AwardVar_Tra;   // parent of the award column

  void Init();
  void OnInit_AwardVarTra();
  void OnLaunch(float _speed);

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Collider_Obj", &Qrn_Mode_2_Seesaw::m_Collider_Obj);
    t.field("m_Cube_Obj", &Qrn_Mode_2_Seesaw::m_Cube_Obj);
    t.field("startAngle", &Qrn_Mode_2_Seesaw::startAngle);
    t.field("endAngle", &Qrn_Mode_2_Seesaw::endAngle);
    t.field("m_PlayerBall_Obj", &Qrn_Mode_2_Seesaw::m_PlayerBall_Obj);
    t.field("playerBallStartPos", &Qrn_Mode_2_Seesaw::playerBallStartPos);
    t.field("m_CameraPos_Tra", &Qrn_Mode_2_Seesaw::m_CameraPos_Tra);
    t.field("m_AwardVar_Tra", &Qrn_Mode_2_Seesaw::m_AwardVar_Tra);
  }

 protected:
  void onCreate() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
