// The seesaw's trigger that notices the runner ("Player" layer) landing on it
// and launches the ball, once per level.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class Qrn_Mode_2_SeesawCollider final : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Seesaw_Obj;

  void Init() { isLaunch = false; }
  bool IsLaunch() const { return isLaunch; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Seesaw_Obj", &Qrn_Mode_2_SeesawCollider::m_Seesaw_Obj);
  }

 protected:
  void onTriggerEnter(engine::Node& other) override;

 private:
  bool isLaunch = false;
};
