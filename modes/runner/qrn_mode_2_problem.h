// A runner question gate: shows a text question and its options side by side
// across the track; the runner answers by running through an option. A wrong
// option closes the gate at once, right options close it once all answers
// are counted; either way the gate then hides and stays inert. Sits on the
// first child of a gate template, with the gate's own box volume.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/content_records.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class BoxCollider;
class TextMesh;
}  // namespace engine

class Qrn_Mode_2_Problem final : public engine::Component {
 public:
  engine::Handle<engine::TextMesh> textMesh;
  engine::Handle<engine::Node> m_OptionTra_Obj;  // its children are the option slots, in order
  engine::Handle<engine::Node> m_Problem_Obj;    // the question board
  int32_t id = 0;
  std::string problem;
  std::vector<std::string> options;
  std::vector<std::string> answers;
  std::vector<engine::Handle<engine::Node>> answerObj_List;
  // Room for the question text, in its local units.
  engine::Vec2 textSize{8, 1.6f};
  float textCharacterSize = 0.12f;
  // Width that the shown options share between them (0: the slots keep the
  // template's layout). With fewer options than slots, the shown ones widen,
  // so that no lane of the track passes the question by.
  float spreadWidth = 0;

  void Init(int32_t _id, const TrapData& _data);
  void OnAddAnswerObj(engine::Node* _obj);
  void IsAnswer(bool _isAnswer);
  void OnAnswer_Correct();
  void OnAnswer_Error();

  bool IsClosed() const { return isClosed; }
  int32_t AnswerNum() const { return answerNum; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("textMesh", &Qrn_Mode_2_Problem::textMesh);
    t.field("m_OptionTra_Obj", &Qrn_Mode_2_Problem::m_OptionTra_Obj);
    t.field("m_Problem_Obj", &Qrn_Mode_2_Problem::m_Problem_Obj);
    t.field("textSize", &Qrn_Mode_2_Problem::textSize);
    t.field("textCharacterSize", &Qrn_Mode_2_Problem::textCharacterSize);
    t.field("spreadWidth", &Qrn_Mode_2_Problem::spreadWidth);
  }

 private:
  void Close();
  void SpreadOptions(size_t shown);

  engine::Handle<engine::BoxCollider> boxCollider;
  int32_t answerNum = 0;
  bool isClosed = false;
};
