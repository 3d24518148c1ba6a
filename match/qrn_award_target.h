// The base of a reward target's hit zone: it knows the target root it
// reports to.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class Qrn_AwardTarget : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Parent_Obj;

  virtual void Init(engine::Node* _parent) { m_Parent_Obj = _parent; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Parent_Obj", &Qrn_AwardTarget::m_Parent_Obj);
  }
};
