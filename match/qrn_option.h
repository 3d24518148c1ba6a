// One answer option slot of a duel question gate. A ball that touches it
// answers the gate's question with it; the slot's volume (layer "Option") is
// enabled while the option can be hit. The label is the slot's first child;
// an optional second child is the mark flashed on a hit (a tick that pops for
// a right answer, a cross that shakes for a wrong one).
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

class Qrn_Option : public engine::Component {
 public:
  bool isAnswer = false;
  std::string option;
  engine::Handle<engine::Node> m_Problem_Obj;  // carries the gate's Qrn_Problem
  // Room for the label, in the label's local units: long options wrap and shrink into it.
  engine::Vec2 labelSize{1.2f, 0.8f};
  float labelCharacterSize = 0.1f;
  // Set by the gate before Init when it widens the slot to share its width.
  float labelStretch = 1;

  void Init(const std::string& _option, engine::Node* _problem, const std::vector<std::string>& _answers);
  // A ball touched the option. Ignored while the option is not armed.
  void OnCollisionBall();
  // Arms the option again.
  void OnRefresh();

  bool IsArmed() const;
  engine::TextMesh* GetTextMesh() const { return textMesh.get(); }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("isAnswer", &Qrn_Option::isAnswer);
    t.field("option", &Qrn_Option::option);
    t.field("m_Problem_Obj", &Qrn_Option::m_Problem_Obj);
    t.field("labelSize", &Qrn_Option::labelSize);
    t.field("labelCharacterSize", &Qrn_Option::labelCharacterSize);
  }

 private:
  void ShowMark(bool correct);

  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::Handle<engine::TextMesh> textMesh;
  engine::Handle<engine::BoxCollider> boxCollider;
  engine::Vec3 markHome;
  engine::Rgba baseColor = engine::Rgba::white();
  bool hasBaseColor = false;
  bool hasMarkHome = false;
};
