// The reward-multiplier target of the duel modes, shared by both families
// (Qrn_Mode_1_AwardVar, Qrn_Mode_3_AwardVar): a frame, a glass pane and, in
// front of it at a random spot, a hit zone showing the multiplier. A ball in
// the hit zone breaks the target: the glass shatters, the hit zone goes, the
// stage's multiplier rises and the ball speeds up. The pane is a child of
// m_Glass_Tra, a child of the root, so the ball finds the target as the
// pane's parent's parent.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "match/qrn_award_var.h"

namespace engine {
class TextMesh;
}

class Qrn_Duel_AwardVar : public Qrn_AwardVar {
 public:
  engine::Handle<engine::Node> m_Target_Obj;  // the hit zone
  engine::Handle<engine::TextMesh> textMesh;  // the multiplier on the hit zone
  engine::Handle<engine::Node> m_Cylinder_Obj;  // the frame part that takes the target's material
  engine::Handle<engine::Node> m_Glass_Tra;
  float awardVar = 1;

  void Init(float _awardVar, float _scale, std::shared_ptr<engine::Material> _material, bool _isEnd) override;
  void OnCollisionObj() override;

  engine::Node* GetGlassObj() const { return glassObj.get(); }
  // "0.0": one decimal, halves away from zero (1.5 → "1.5", 2 → "2.0").
  static std::string FormatVar(float value);
  // The duel family whose mode lends the templates and the speed (1 or 3).
  virtual int32_t Family() const = 0;

  template <class Table>
  static void describeFields(Table& t) {
    Qrn_AwardVar::describeFields(t);
    t.field("m_Target_Obj", &Qrn_Duel_AwardVar::m_Target_Obj);
    t.field("textMesh", &Qrn_Duel_AwardVar::textMesh);
    t.field("m_Cylinder_Obj", &Qrn_Duel_AwardVar::m_Cylinder_Obj);
    t.field("m_Glass_Tra", &Qrn_Duel_AwardVar::m_Glass_Tra);
    t.field("awardVar", &Qrn_Duel_AwardVar::awardVar);
  }

 private:
  engine::Handle<engine::Node> glassObj;
  engine::Vec3 glassPos;
};
