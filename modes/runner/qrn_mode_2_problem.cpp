// A runner gate: set-up, counting the options passed and closing.
#include "modes/runner/qrn_mode_2_problem.h"

#include "data/content_text.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/text/text_mesh.h"
#include "match/option_label.h"
#include "match/text_fit.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_option.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_ui_play.h"

namespace {
constexpr int kRunnerQuestionLines = 2;

Qrn_Mode_2_Player* Runner() {
  Qrn_Mode_2* mode = Qrn_Mode_2::instance;
  return mode ? mode->Player() : nullptr;
}
}  // namespace

// Builds the gate from one record and undoes what Close did: the closed flag, the hidden nodes and
// the disabled collider. The slots are cleared, trimmed to fit, spread and then filled, in that
// order, because each step relies on the one before.
void Qrn_Mode_2_Problem::Init(int32_t _id, const TrapData& _data) {
  id = _id;
  node().setLayer(engine::Layers::index(StaticData::Problem));
  answerObj_List.clear();
  answerNum = 0;
  isClosed = false;
  problem = _data.problem;
  options = _data.options.empty() ? std::vector<std::string>{} : ContentText::Split(_data.options);
  answers = ContentText::Split(_data.answers);
  boxCollider = node().getComponent<engine::BoxCollider>();
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(true);

  engine::setShown(m_OptionTra_Obj.get(), true);
  engine::setShown(m_Problem_Obj.get(), true);
  if (engine::TextMesh* text = textMesh.get()) {
    text->node().setActive(true);
    TextFit::Fit(*text, problem, textCharacterSize, textSize, kRunnerQuestionLines);
  }

  engine::Node* holder = m_OptionTra_Obj.get();
  if (!holder) {
    // Without a holder the question text is already up, but there are no slots to fill, so set-up
    // stops here.
    engine::log::error("runner gate %d (question %d): no option holder; the gate shows no options", id, _data.id);
    return;
  }
  // All slots are hidden first, so those beyond the current option count do not stay visible from
  // the template or an earlier Init.
  for (const auto& slot : holder->children()) slot->setActive(false);
  if (options.size() > holder->childCount()) {
    engine::log::warn("runner gate %d (question %d): %zu options on a gate with %zu slots; the last ones are left out",
                      id, _data.id, options.size(), holder->childCount());
    // Trimming here keeps every later holder->child(k) within the existing slots, both in
    // SpreadOptions and in the loop below.
    options.resize(holder->childCount());
  }
  SpreadOptions(options.size());
  for (size_t k = 0; k < options.size(); ++k) {
    engine::Node* slot = holder->child(k);
    slot->setActive(true);
    if (auto* opt = slot->getComponent<Qrn_Mode_2_Option>()) {
      // The label is stretched only when SpreadOptions has really widened the slots; with the
      // template's layout the factor stays 1.
      opt->labelStretch = spreadWidth <= 0 ? 1 : OptionLabel::Widening(static_cast<int>(holder->childCount()), static_cast<int>(options.size()));
      opt->Init(options[k], &node(), answers);
    } else engine::log::error("runner gate %d: option slot %zu has no Qrn_Mode_2_Option", id, k);
  }
}

// Divides spreadWidth evenly among the shown slots, centred on x = 0. With width 9, three slots
// and two options, the template lane is 3 and the new lane 4.5, so the slots scale by 1.5 and sit
// at x = -2.25 and 2.25. The caller must pass no more than the holder's child count.
void Qrn_Mode_2_Problem::SpreadOptions(size_t shown) {
  engine::Node* holder = m_OptionTra_Obj.get();
  if (spreadWidth <= 0 || shown == 0 || !holder || holder->childCount() == 0) return;
  const float templateLane = spreadWidth / static_cast<float>(holder->childCount());
  const float lane = spreadWidth / static_cast<float>(shown);
  const float widen = lane / templateLane;
  for (size_t k = 0; k < shown; ++k) {
    engine::Node* slot = holder->child(k);
    engine::Vec3 p = slot->localPosition();
    p.x = -spreadWidth / 2 + lane * (static_cast<float>(k) + 0.5f);
    slot->setLocalPosition(p);
    slot->setLocalScale({widen, 1, 1});
    // The label and the mark keep their proportions.
    for (size_t c = 0; c < slot->childCount(); ++c)
      if (c != 1) slot->child(c)->setLocalScale({1 / widen, 1, 1});
  }
}

void Qrn_Mode_2_Problem::OnAddAnswerObj(engine::Node* _obj) { answerObj_List.emplace_back(_obj); }

// Takes the verdict on one touched option. With two answers, the first right touch only raises the
// count and the second closes the gate, while a single wrong touch closes it whatever the count
// is.
void Qrn_Mode_2_Problem::IsAnswer(bool _isAnswer) {
  // The runner can touch two neighbouring options in one step: the first closes the gate.
  if (isClosed) return;
  if (!_isAnswer) {
    OnAnswer_Error();
    return;
  }
  ++answerNum;
  if (answerNum >= static_cast<int32_t>(answers.size())) OnAnswer_Correct();
}

// Sets the flag that makes IsAnswer ignore later touches, then hides the parts. The gate's own
// node is not hidden, and it is the node handed to PlaySound afterwards.
void Qrn_Mode_2_Problem::Close() {
  isClosed = true;
  if (engine::TextMesh* text = textMesh.get()) text->node().setActive(false);
  engine::setShown(m_OptionTra_Obj.get(), false);
  engine::setShown(m_Problem_Obj.get(), false);
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(false);
}

// Closes before telling the others, so the gate is already inert when the runner and the overlay
// react. A missing config, runner or overlay just skips its own reaction.
void Qrn_Mode_2_Problem::OnAnswer_Correct() {
  Close();
  if (UI_Config* config = UI_Config::instance) config->PlaySound("Audio/correct", node(), 1.0f);
  if (Qrn_Mode_2_Player* runner = Runner()) runner->OnProblem_Tick();
  if (Qrn_Mode_2_UIPlay* overlay = Qrn_Mode_2_UIPlay::instance) overlay->OnOption_Correct();
}

void Qrn_Mode_2_Problem::OnAnswer_Error() {
  Close();
  if (UI_Config* config = UI_Config::instance) config->PlaySound("Audio/wrong", node(), 1.0f);
  if (Qrn_Mode_2_Player* runner = Runner()) runner->OnProblem_Fail();
  if (Qrn_Mode_2_UIPlay* overlay = Qrn_Mode_2_UIPlay::instance) overlay->OnOption_Error();
}
