// A runner gate option: set-up and the one reaction to the runner passing.
#include "modes/runner/qrn_mode_2_option.h"

#include "data/static_data.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "match/option_label.h"
#include "match/text_fit.h"
#include "modes/runner/qrn_mode_2_problem.h"

namespace {
// Runs one answer option of a gate, from set-up to the runner's contact and back to a fresh state.
// Init writes the label, compares the text with the accepted answers and registers a match with
// the gate. The box collider's enabled state doubles as the armed flag: contact switches it off
// and reports to the gate, and OnRefresh switches it on again. The wrong-answer mark swings in and
// out over the same time.
constexpr float kRunnerMarkSeconds = 0.5f;
}  // namespace

void Qrn_Mode_2_Option::Init(const std::string& _option, engine::Node* _problem,
                             const std::vector<std::string>& _answers) {
  engine::Node* label = node().child(0);
  textMesh = label ? label->getComponent<engine::TextMesh>() : nullptr;
  meshRenderer = node().getComponent<engine::MeshRenderer>();
  boxCollider = node().getComponent<engine::BoxCollider>();

  isAnswer = false;
  option = _option;
  m_Problem_Obj = _problem;
  // The stretch widens only the room for the text: 2.6 by 1.2 with a stretch of 1.5 becomes 3.9 by
  // 1.2.
  if (engine::TextMesh* text = textMesh.get()) 
    TextFit::Fit(*text, option, labelCharacterSize, {labelSize.x * labelStretch, labelSize.y}, OptionLabel::kLines);
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(true);
  for (const std::string& answer : _answers) {
    if (answer != option) continue;  // exact: letter case and blanks count
    isAnswer = true;
    if (_problem)
      if (auto* gate = _problem->getComponent<Qrn_Mode_2_Problem>()) gate->OnAddAnswerObj(&node());
    // One match is enough; an answer listed twice must not register this option with the gate
    // twice.
    break;
  }
  if (engine::Node* mark = Mark()) {
    // A swing still running from an earlier use would go on turning the mark after this reset.
    engine::tween::kill(mark);
    mark->setActive(false);
  }
}

bool Qrn_Mode_2_Option::IsArmed() const {
  const engine::BoxCollider* box = boxCollider.get();
  // An option without a collider counts as unarmed, which also lets OnCollisionBall use the
  // collider without a second test.
  return box && box->enabled();
}

void Qrn_Mode_2_Option::onTriggerEnter(engine::Node& other) {
  if (other.layer() == engine::Layers::find(StaticData::Ball)) OnCollisionBall();
}

void Qrn_Mode_2_Option::OnCollisionBall() {
  if (!IsArmed()) return;
  // Disarmed before the gate is told, so a repeated contact finds the option spent.
  boxCollider->setEnabled(false);
  if (engine::Node* mark = Mark(); mark && !isAnswer) {
    mark->setActive(true);
    // Starts edge-turned at 90 degrees and swings to 0; a correct option skips this and shows no
    // mark.
    mark->setLocalEulerAngles({90, 0, 0});
    engine::tween::rotateLocal(mark, engine::Vec3{0, 0, 0}, kRunnerMarkSeconds);
  }
  engine::Node* problemObj = m_Problem_Obj.get();
  if (auto* gate = problemObj ? problemObj->getComponent<Qrn_Mode_2_Problem>() : nullptr) gate->IsAnswer(isAnswer);
}

void Qrn_Mode_2_Option::OnRefresh() {
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(true);
  engine::Node* mark = Mark();
  if (!mark) return;
  mark->setActive(true);
  // The callback runs half a second later, when the mark may be destroyed, so it holds a handle
  // rather than the bare pointer.
  engine::Handle<engine::Node> markHandle(mark);
  engine::tween::rotateLocal(mark, engine::Vec3{90, 0, 0}, kRunnerMarkSeconds).onComplete([markHandle] {
    if (engine::Node* m = markHandle.get()) m->setActive(false);
  });
}
