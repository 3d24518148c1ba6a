// One answer option of a runner gate: a trigger across one lane of the track
// that the runner's "Ball" volume passes. It reacts once. The label is its
// first child; a third child, when there is one, is the wrong-answer mark.
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class TextMesh;
}  // namespace engine

class Qrn_Mode_2_Option final : public engine::Component {
 public:
  bool isAnswer = false;
  std::string option;
  engine::Handle<engine::Node> m_Problem_Obj;  // carries the gate's Qrn_Mode_2_Problem
  // Room for the label, in its local units: long options wrap and shrink into it.
  engine::Vec2 labelSize{2.6f, 1.2f};
  float labelCharacterSize = 0.16f;
  // Set by the gate before Init when it widens the slot to share its width.
  float labelStretch = 1;

  void Init(const std::string& _option, engine::Node* _problem, const std::vector<std::string>& _answers);
  void OnCollisionBall();
  void OnRefresh();

  bool IsArmed() const;
  engine::TextMesh* GetTextMesh() const { return textMesh.get(); }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("isAnswer", &Qrn_Mode_2_Option::isAnswer);
    t.field("option", &Qrn_Mode_2_Option::option);
    t.field("m_Problem_Obj", &Qrn_Mode_2_Option::m_Problem_Obj);
    t.field("labelSize", &Qrn_Mode_2_Option::labelSize);
    t.field("labelCharacterSize", &Qrn_Mode_2_Option::labelCharacterSize);
  }

 protected:
  void onTriggerEnter(engine::Node& other) override;

 private:
  engine::Node* Mark() const { return node().childCount() > 2 ? node().child(2) : nullptr; }

  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::Handle<engine::TextMesh> textMesh;
  engine::Handle<engine::BoxCollider> boxCollider;
};
