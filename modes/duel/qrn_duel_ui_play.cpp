/*
 * Explains presses that cannot throw. onUpdate compares the player's press count with seenPresses,
 * hands the recorded reason to OnCannotThrow and later times the line out; kCanThrow in
 * shownReason means that no line is up. The same press signal also dismisses the steering hint.
 */
#include "modes/duel/qrn_duel_ui_play.h"

#include <string>

#include "data/language_text.h"
#include "data/ui_config.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "modes/duel/qrn_duel_player.h"

void Qrn_DuelUIPlay::onEnable() {
  shownReason = Qrn_DuelPlayer::kCanThrow;
  // Presses made before the overlay opened count as answered, so an old one brings up no line.
  if (Qrn_DuelPlayer* player = DuelPlayerOf(family)) seenPresses = player->PressCount();
  if (engine::Node* pill = m_CannotThrow_Obj.get()) pill->setActive(false);
  steered = false;
  if (engine::Node* hint = m_SteerHint_Obj.get()) hint->setActive(false);
}

void Qrn_DuelUIPlay::OnCannotThrow(int32_t reason) {
  if (reason == Qrn_DuelPlayer::kCanThrow) return;
  shownReason = reason;
  // Another failed press restarts the time, even for the same reason.
  curTime = 0;
  if (engine::Text* text = m_CannotThrow_Text.get()) {
    std::string key = "txt_play_cannot_" + std::to_string(reason);
    std::string line = UI_Config::instance ? UI_Config::instance->GetTxt(key) : std::string();
    text->setText(LanguageText::WithLineBreaks(line));
  }
  if (engine::Node* pill = m_CannotThrow_Obj.get()) pill->setActive(true);
}

void Qrn_DuelUIPlay::onUpdate() {
  Qrn_DuelPlayer* player = DuelPlayerOf(family);
  int32_t now = player ? player->CannotThrowReason() : Qrn_DuelPlayer::kCanThrow;
  bool pressed = player && player->PressCount() != seenPresses;
  if (pressed) {
    seenPresses = player->PressCount();
    OnCannotThrow(player->PressReason());
  }
  // Runs before the early return below, since the hint must follow the flight even when no reason
  // is shown.
  OnUpdate_SteerHint(player, pressed);
  if (shownReason == Qrn_DuelPlayer::kCanThrow) return;
  curTime += time().delta;
  // With the default times, a reason that ends after 0.3 seconds stays until 0.6, and one that
  // still holds goes at 1.6.
  bool over = curTime >= showTime || (curTime >= minTime && now != shownReason);
  if (!over) return;
  shownReason = Qrn_DuelPlayer::kCanThrow;
  if (engine::Node* pill = m_CannotThrow_Obj.get()) pill->setActive(false);
}

void Qrn_DuelUIPlay::OnUpdate_SteerHint(const Qrn_DuelPlayer* player, bool pressed) {
  engine::Node* hint = m_SteerHint_Obj.get();
  if (!hint) return;
  bool steering = player && player->SteersFinalBall();
  // A touch that came before the ball left does not count: only one during its flight.
  if (!steering) steered = false;
  else if (pressed) steered = true;
  bool show = steering && !steered;
  if (hint->activeSelf() != show) hint->setActive(show);
}
