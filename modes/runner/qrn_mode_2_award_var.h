// One award target of the runner's column: a tinted glass pane with a label
// showing its multiplier and a speed threshold. The launched ball breaks it
// when its power is at least the threshold: the pane shatters and the stage
// cache is offered the multiplier (it keeps the largest).
#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/material.h"

namespace engine {
class TextMesh;
}

class Qrn_Mode_2_AwardVar final : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Target_Obj;  // the hit zone, with Qrn_Mode_2_AwardTarget
  engine::Handle<engine::Node> m_Text_Obj;
  engine::Handle<engine::TextMesh> textMesh;
  engine::Handle<engine::Node> m_Glass_Tra;  // the pane is made here, as its child
  float awardVar = 1;
  float speed = 0;  // the least ball power that breaks the target
  bool isCollision = false;
  bool isEnd = false;  // the top of the column

  void Init(float _awardVar, engine::Rgba _color, const std::shared_ptr<engine::Material>& _material, float _speed,
            bool _isEnd);
  // `_obj` breaks the target when it is the launched ball and strong enough.
  void OnCollisionObj(engine::Node* _obj);

  engine::Node* GetGlassObj() const { return glassObj.get(); }

  // "0.0": one decimal, 2 shows as 2.0.
  static std::string FormatVar(float value);

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Target_Obj", &Qrn_Mode_2_AwardVar::m_Target_Obj);
    t.field("m_Text_Obj", &Qrn_Mode_2_AwardVar::m_Text_Obj);
    t.field("textMesh", &Qrn_Mode_2_AwardVar::textMesh);
    t.field("m_Glass_Tra", &Qrn_Mode_2_AwardVar::m_Glass_Tra);
    t.field("awardVar", &Qrn_Mode_2_AwardVar::awardVar);
    t.field("speed", &Qrn_Mode_2_AwardVar::speed);
  }

 private:
  engine::Handle<engine::Node> glassObj;
  engine::Vec3 glassPos;
};
