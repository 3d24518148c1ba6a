// An answer option slot: set-up, hits and the mark flashed on a hit.
#include "match/qrn_option.h"

#include <algorithm>

#include "data/ui_config.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "match/qrn_problem.h"
#include "match/option_label.h"
#include "match/text_fit.h"

namespace {
constexpr float kMarkSeconds = 0.6f;
const engine::Rgba kRight{0.20f, 0.80f, 0.30f, 1};
const engine::Rgba kWrong{0.90f, 0.20f, 0.20f, 1};
// U+2713 CHECK MARK and U+2717 BALLOT X.
constexpr const char* kTick = "\xE2\x9C\x93";
constexpr const char* kCross = "\xE2\x9C\x97";
}  // namespace

// Init can run again on a slot already in use: it drops a running mark animation, restores the
// resting look and arms the volume. Label, renderer, volume and mark may each be missing and are
// then skipped.
void Qrn_Option::Init(const std::string& _option, engine::Node* _problem, const std::vector<std::string>& _answers) {
  engine::Node* label = node().child(0);
  textMesh = label ? label->getComponent<engine::TextMesh>() : nullptr;
  meshRenderer = node().getComponent<engine::MeshRenderer>();
  boxCollider = node().getComponent<engine::BoxCollider>();
  if (engine::MeshRenderer* r = meshRenderer.get(); r && r->sharedMaterial()) {
    // Taken on the first Init only; a later one could read back the tint left by a hit.
    if (!hasBaseColor) baseColor = r->sharedMaterial()->color;
    hasBaseColor = true;
    r->material().color = baseColor;
  }
  if (engine::Node* mark = node().child(1)) {
    engine::tween::kill(mark);
    // Likewise kept from the first Init, since a shake cut short leaves the mark off its place.
    if (!hasMarkHome) markHome = mark->localPosition();
    hasMarkHome = true;
    mark->setLocalPosition(markHome);
    mark->setActive(false);
  }

  isAnswer = false;
  option = _option;
  m_Problem_Obj = _problem;
  if (engine::TextMesh* text = textMesh.get()) 
    TextFit::Fit(*text, option, labelCharacterSize, {labelSize.x * labelStretch, labelSize.y}, OptionLabel::kLines);
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(true);
  // The text must match an answer exactly. The loop stops at the first match, so a slot registers
  // with the gate once even if the answer is listed twice.
  for (const std::string& answer : _answers) {
    if (answer == option) {
      isAnswer = true;
      if (_problem)
        if (Qrn_Problem* gate = _problem->getComponent<Qrn_Problem>()) gate->OnAddAnswerObj(&node());
      break;
    }
  }
}

// A slot without a volume counts as unarmed, which lets OnCollisionBall use boxCollider unchecked.
bool Qrn_Option::IsArmed() const {
  const engine::BoxCollider* box = boxCollider.get();
  return box && box->enabled();
}

void Qrn_Option::OnCollisionBall() {
  // Two balls can reach an option in one step; only the first one answers.
  if (!IsArmed()) return;
  // Must come before the gate judges the hit: a wrong answer makes the gate re-arm every slot,
  // this one included, and disabling it afterwards would leave it dead.
  boxCollider->setEnabled(false);
  ShowMark(isAnswer);
  engine::Node* problemObj = m_Problem_Obj.get();
  if (!problemObj) return;
  if (UI_Config* config = UI_Config::instance)
    config->PlaySound(isAnswer ? "Audio/correct" : "Audio/wrong", *problemObj, 1.0f);
  if (Qrn_Problem* gate = problemObj->getComponent<Qrn_Problem>()) gate->IsAnswer(isAnswer);
}

// Touches only the volume, so the mark and colour of a wrong hit play on while the slot is armed
// again.
void Qrn_Option::OnRefresh() {
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(true);
}

void Qrn_Option::ShowMark(bool correct) {
  // Right and wrong differ in symbol, motion and sound, not only in colour.
  if (engine::MeshRenderer* r = meshRenderer.get()) {
    // A fade left from an earlier wrong hit would pull a new green back to the base colour.
    engine::tween::kill(r);
    if (correct) {
      r->material().color = kRight;
    } else {
      r->material().color = kWrong;
      engine::tween::color(r, baseColor, kMarkSeconds).ease(engine::Ease::InQuad);
    }
  }
  engine::Node* mark = node().child(1);
  if (!mark) return;
  // Stops an earlier shake, whose last step would hide the mark shown now.
  engine::tween::kill(mark);
  mark->setActive(true);
  if (engine::TextMesh* text = mark->getComponent<engine::TextMesh>()) {
    text->color = engine::Rgba::white();  // over the option's own colour and the door alike
    text->setText(correct ? kTick : kCross);
  }
  // A slot widened to share the gate's width must not stretch its mark.
  const float across = 1 / std::max(0.01f, node().localScale().x);
  if (correct) {
    // On a slot scaled 1.25 wide, across is 0.8, so the tick starts 0.16 wide locally, 0.2 after
    // the slot's scale. It stays shown, as nothing here hides it.
    mark->setLocalScale(engine::Vec3{0.2f * across, 0.2f, 0.2f});
    engine::tween::scale(mark, engine::Vec3{across, 1, 1}, 0.25f).ease(engine::Ease::OutBack);
    return;
  }
  mark->setLocalScale(engine::Vec3{across, 1, 1});
  const engine::Vec3 home = markHome;
  mark->setLocalPosition(home);
  // The callback runs later, when the node may be gone, so it holds a handle and checks it.
  engine::Handle<engine::Node> markHandle(mark);
  // The shake takes 0.28 s and ends at home; with the 0.6 s pause the cross is hidden after 0.88
  // s.
  engine::tween::sequence(mark)
      .append(engine::tween::moveLocal(mark, home + engine::Vec3{0.12f, 0, 0}, 0.05f))
      .append(engine::tween::moveLocal(mark, home - engine::Vec3{0.12f, 0, 0}, 0.1f))
      .append(engine::tween::moveLocal(mark, home + engine::Vec3{0.08f, 0, 0}, 0.08f))
      .append(engine::tween::moveLocal(mark, home, 0.05f))
      .appendInterval(kMarkSeconds)
      .appendCallback([markHandle] {
        if (engine::Node* m = markHandle.get()) m->setActive(false);
      });
}
