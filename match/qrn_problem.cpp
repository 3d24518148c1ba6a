// A duel question gate: set-up, judging hits and opening.
#include "match/qrn_problem.h"

#include <algorithm>

#include "data/content_text.h"
#include "data/gate_slots.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "match/qrn_option.h"
#include "match/option_label.h"
#include "match/text_fit.h"

namespace {
constexpr float kDoorSeconds = 0.3f;
constexpr int kQuestionLines = 3;
}  // namespace

// Closes the gate and fills it from one question; it also resets a gate used before. The order
// matters: old state is cleared, surplus options are cut, slots are spread, then each slot's Init
// reports back through OnAddAnswerObj, and only then can the needed hits be settled.
void Qrn_Problem::Init(const TrapData& _data) {
  node().setLayer(engine::Layers::index(StaticData::Problem));
  // Emptied before the slots' Init calls append to it; leftovers would inflate the reachable count
  // below.
  answerObj_List.clear();
  answerNum = 0;
  isOpen = false;
  problem = _data.problem;
  options = _data.options.empty() ? std::vector<std::string>{} : ContentText::Split(_data.options);
  answers = ContentText::Split(_data.answers);
  boxCollider = node().getComponent<engine::BoxCollider>();

  for (engine::Node* door : {m_Door_Obj_01.get(), m_Door_Obj_02.get()}) {
    if (!door) continue;
    // An opening swing still running would turn the leaf away from its closed angle again.
    engine::tween::kill(door);
    door->setEulerAngles(engine::Vec3::zero());
  }
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(true);
  engine::Node* holder = m_OptionTra_Obj.get();
  if (holder) holder->setActive(true);

  engine::Node* textObj = textMesh ? &textMesh->node() : nullptr;
  engine::Node* picture = m_ProblemSprite_Obj.get();
  // A picture question on a gate without a picture node falls through to the text branch.
  if (IsPictureType(_data.type) && picture) {
    if (textObj) textObj->setActive(false);
    picture->setActive(true);
    ShowPicture(_data.sprite);
  } else {
    if (picture) picture->setActive(false);
    if (textObj) {
      textObj->setActive(true);
      TextFit::Fit(*textMesh, problem, textCharacterSize, textSize, kQuestionLines);
    }
  }

  // Without a holder there is nothing to hit, so a closed gate could not be opened by answering.
  if (!holder) {
    engine::log::error("question %d: the gate has no option holder; it opens at once", _data.id);
    neededHits = 0;
    OnAnswer_Correct();
    return;
  }
  // Hide all slots first; the loop below shows just those that get an option, so none keeps an old
  // label on view.
  for (const auto& slot : holder->children()) slot->setActive(false);
  size_t slots = holder->childCount();
  if (options.size() > slots) {
    engine::log::warn("question %d: %zu options on a gate with %zu slots; the last ones are left out", _data.id,
                      options.size(), slots);
    // SpreadOptions and the loop below index the holder's children by option number, so the list
    // may not be longer than the slots. A right option cut here also lowers the reachable count.
    options.resize(slots);
  }
  if (options.empty()) engine::log::warn("question %d has no options", _data.id);
  SpreadOptions(options.size());
  for (size_t k = 0; k < options.size(); ++k) {
    engine::Node* slot = holder->child(k);
    slot->setActive(true);
    if (Qrn_Option* opt = slot->getComponent<Qrn_Option>()) {
      // Has to be set before Init, which fits the label into a box widened by this factor. It is
      // the same factor SpreadOptions gives the slot's scale.
      opt->labelStretch = spreadWidth <= 0 ? 1 : OptionLabel::Widening(static_cast<int>(slots), static_cast<int>(options.size()));
      opt->Init(options[k], &node(), answers);
    } else engine::log::error("question %d: option slot %zu has no Qrn_Option", _data.id, k);
  }

  // Every answer must be among the options; content that breaks this would
  // leave the gate shut for good, so it needs only the right options shown.
  neededHits = static_cast<int32_t>(answers.size());
  // Counts slots, not answers: with three answers of which two match a shown option, reachable is
  // 2 and two right hits open the gate.
  int32_t reachable = static_cast<int32_t>(answerObj_List.size());
  if (reachable < neededHits) {
    engine::log::warn("question %d: %d answers but %d matching options; %d right hits open it", _data.id,
                      neededHits, reachable, reachable);
    neededHits = reachable;
  }
  // IsAnswer opens the gate only on a right hit, and here no slot can give one.
  if (neededHits == 0) {
    engine::log::warn("question %d has no right option; the gate opens at once", _data.id);
    OnAnswer_Correct();
  }
}

void Qrn_Problem::ShowPicture(const std::string& path) {
  engine::SpriteRenderer* renderer = m_Problem_Sprite.get();
  if (!renderer) return;
  renderer->sprite = UI_Config::LoadSprite(path);
  // The larger ratio makes both sides fit and keeps the proportions: a 600 by 220 sprite in a 3 by
  // 2.2 box gives max(200, 100) = 200, so it shows 3 by 1.1. With no sprite or an empty size the
  // old scale stays, and nothing is divided by zero.
  if (const engine::Sprite* sprite = renderer->sprite.get(); sprite && sprite->size.x > 0 && sprite->size.y > 0 &&
                                                           pictureSize.x > 0 && pictureSize.y > 0)
    renderer->pixelsPerUnit = std::max(sprite->size.x / pictureSize.x, sprite->size.y / pictureSize.y);
}

void Qrn_Problem::SpreadOptions(size_t shown) {
  // Three options on a four-slot gate would leave a quarter of the board
  // empty and the labels narrower than they need be.
  engine::Node* holder = m_OptionTra_Obj.get();
  // Also keeps the divisions below from a zero count.
  if (spreadWidth <= 0 || shown == 0 || !holder || holder->childCount() == 0) return;
  const float lane = spreadWidth / static_cast<float>(shown);
  const float widen = OptionLabel::Widening(static_cast<int>(holder->childCount()), static_cast<int>(shown));
  for (size_t k = 0; k < shown; ++k) {
    engine::Node* slot = holder->child(k);
    engine::Vec3 p = slot->localPosition();
    // Centres each slot in its lane: a width of 6 shared by three options gives lanes of 2 and
    // centres at -2, 0 and 2.
    p.x = -spreadWidth / 2 + lane * (static_cast<float>(k) + 0.5f);
    slot->setLocalPosition(p);
    slot->setLocalScale({widen, 1, 1});
    // The label and the mark keep their proportions.
    for (size_t c = 0; c < slot->childCount(); ++c) slot->child(c)->setLocalScale({1 / widen, 1, 1});
  }
}

void Qrn_Problem::OnAddAnswerObj(engine::Node* _obj) { answerObj_List.emplace_back(_obj); }

// Called by a slot after it has disarmed itself. Once the gate is open, late hits neither count
// nor re-arm anything.
void Qrn_Problem::IsAnswer(bool _isAnswer) {
  if (isOpen) return;
  if (!_isAnswer) {
    OnAnswer_Error();
    return;
  }
  ++answerNum;
  // With two needed hits the first right one leaves the doors shut and the second opens them.
  if (answerNum >= neededHits) OnAnswer_Correct();
}

// Reached from the last needed hit or straight from Init, so every part is checked before use.
// Hiding the holder takes all slots away at once, and the doors turn over 0.3 s while isOpen is
// already true.
void Qrn_Problem::OnAnswer_Correct() {
  isOpen = true;
  if (engine::Node* picture = m_ProblemSprite_Obj.get()) picture->setActive(false);
  if (textMesh) textMesh->node().setActive(false);
  if (engine::Node* holder = m_OptionTra_Obj.get()) holder->setActive(false);
  if (engine::BoxCollider* box = boxCollider.get()) box->setEnabled(false);
  if (engine::Node* d = m_Door_Obj_01.get()) engine::tween::rotate(d, engine::Vec3{0, 90, 0}, kDoorSeconds);
  if (engine::Node* d = m_Door_Obj_02.get()) engine::tween::rotate(d, engine::Vec3{0, -90, 0}, kDoorSeconds);
}

void Qrn_Problem::OnAnswer_Error() {
  engine::Node* holder = m_OptionTra_Obj.get();
  if (!holder) return;
  // Covers the slot just hit and the unused ones too; those stay hidden, since only their volumes
  // are switched on.
  for (const auto& slot : holder->children())
    if (Qrn_Option* opt = slot->getComponent<Qrn_Option>()) opt->OnRefresh();
}

std::shared_ptr<const engine::Template> Qrn_Problem::SelectPrefab(
    const std::vector<std::shared_ptr<const engine::Template>>& set0,
    const std::vector<std::shared_ptr<const engine::Template>>& set1,
    const std::vector<std::shared_ptr<const engine::Template>>& set2, int32_t prefabType, int32_t index) {
  const auto& set = prefabType == 3 ? set1 : prefabType == 4 ? set2 : set0;
  const int setNumber = prefabType == 3 ? 1 : prefabType == 4 ? 2 : 0;
  // Checked before the modulo below, which would divide by zero.
  if (set.empty()) {
    engine::log::error("gate template set %d is empty; no gate for prefabType %d", setNumber, prefabType);
    return nullptr;
  }
  // Clamped before the cast, as a negative index would become a huge unsigned one. With three
  // templates, index 7 picks entry 1 and index -2 picks entry 0.
  size_t i = static_cast<size_t>(std::max(index, 0)) % set.size();
  // An empty entry is logged but still returned, so callers must expect nullptr here as well.
  if (!set[i]) engine::log::error("gate template set %d has no template at %zu", setNumber, i);
  return set[i];
}
