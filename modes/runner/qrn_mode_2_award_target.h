// The hit zone of a runner award target: a "Ball" object entering it is
// handed to the target's root.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class Qrn_Mode_2_AwardTarget final : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Parent_Obj;  // carries the Qrn_Mode_2_AwardVar

  void Init(engine::Node* _parent) { m_Parent_Obj = _parent; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Parent_Obj", &Qrn_Mode_2_AwardTarget::m_Parent_Obj);
  }

 protected:
  void onTriggerEnter(engine::Node& other) override;
};
