// A duel question gate: shows a text or picture question and its options and
// blocks the track with two door leaves (layer "Wall") until as many right
// options have been hit as the question has answers. A wrong hit re-arms every
// option. Sits on the first child of a gate template, with the gate's own box
// volume (layer "Problem") by which the opponent finds open questions.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/content_records.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
class Template;
class TextMesh;
}  // namespace engine

class Qrn_Problem : public engine::Component {
 public:
  engine::Handle<engine::TextMesh> textMesh;
  engine::Handle<engine::Node> m_ProblemSprite_Obj;  // may be absent
  engine::Handle<engine::SpriteRenderer> m_Problem_Sprite;
  engine::Handle<engine::Node> m_Door_Obj_01;  // opens to yaw +90
  engine::Handle<engine::Node> m_Door_Obj_02;  // opens to yaw −90
  engine::Handle<engine::Node> m_OptionTra_Obj;
  std::string problem;
  std::vector<std::string> options;
  std::vector<std::string> answers;
  std::vector<engine::Handle<engine::Node>> answerObj_List;  // right options, in slot order
  // Room for the question text and the picture, in their local units.
  engine::Vec2 textSize{5.5f, 1.6f};
  float textCharacterSize = 0.12f;
  engine::Vec2 pictureSize{3.0f, 2.2f};
  // The width the shown options share (slot centres evenly across it, slots
  // widened alike); 0 keeps the template's slots as they stand.
  float spreadWidth = 0;

  void Init(const TrapData& _data);
  void OnAddAnswerObj(engine::Node* _obj);
  void IsAnswer(bool _isAnswer);
  void OnAnswer_Correct();
  void OnAnswer_Error();

  bool IsOpen() const { return isOpen; }
  int32_t AnswerNum() const { return answerNum; }
  // Right hits that open the gate.
  int32_t NeededHits() const { return neededHits; }

  // The gate template for question `index` of a track: the set by prefabType
  // (3 the second, 4 the third, else the first), its entry index mod the set's
  // size. nullptr, with a log line, for an empty set.
  static std::shared_ptr<const engine::Template> SelectPrefab(
      const std::vector<std::shared_ptr<const engine::Template>>& set0,
      const std::vector<std::shared_ptr<const engine::Template>>& set1,
      const std::vector<std::shared_ptr<const engine::Template>>& set2, int32_t prefabType, int32_t index);

  template <class Table>
  static void describeFields(Table& t) {
    t.field("textMesh", &Qrn_Problem::textMesh);
    t.field("m_ProblemSprite_Obj", &Qrn_Problem::m_ProblemSprite_Obj);
    t.field("m_Problem_Sprite", &Qrn_Problem::m_Problem_Sprite);
    t.field("m_Door_Obj_01", &Qrn_Problem::m_Door_Obj_01);
    t.field("m_Door_Obj_02", &Qrn_Problem::m_Door_Obj_02);
    t.field("m_OptionTra_Obj", &Qrn_Problem::m_OptionTra_Obj);
    t.field("textSize", &Qrn_Problem::textSize);
    t.field("textCharacterSize", &Qrn_Problem::textCharacterSize);
    t.field("pictureSize", &Qrn_Problem::pictureSize);
    t.field("spreadWidth", &Qrn_Problem::spreadWidth);
  }

 private:
  void ShowPicture(const std::string& path);
  void SpreadOptions(size_t shown);

  engine::Handle<engine::BoxCollider> boxCollider;
  int32_t answerNum = 0;
  int32_t neededHits = 0;
  bool isOpen = false;
};
