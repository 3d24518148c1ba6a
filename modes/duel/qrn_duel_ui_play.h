// The duel's in-play overlay ("Prefabs/ModeUI/ModeUI_1" and "_3"): when a
// touch cannot throw (no ball in the hand yet, none to make, the start, the
// walk to the finish) it says why, in a line that stays a moment and goes
// once a throw is possible again. While the final ball flies, a line says
// that a drag steers it onto the targets, until the player touches.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

namespace engine {
class Text;
}

class Qrn_DuelPlayer;

class Qrn_DuelUIPlay final : public engine::Component {
 public:
  engine::Handle<engine::Node> m_CannotThrow_Obj;  // the pill
  engine::Handle<engine::Text> m_CannotThrow_Text;
  engine::Handle<engine::Node> m_SteerHint_Obj;  // the final ball's line
  int32_t family = 1;     // 1 or 3: whose player's touches it explains
  float showTime = 1.6f;  // seconds a reason stays at most
  float minTime = 0.6f;   // and at least, so it never just flickers

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_CannotThrow_Obj", &Qrn_DuelUIPlay::m_CannotThrow_Obj);
    t.field("m_CannotThrow_Text", &Qrn_DuelUIPlay::m_CannotThrow_Text);
    t.field("m_SteerHint_Obj", &Qrn_DuelUIPlay::m_SteerHint_Obj);
    t.field("family", &Qrn_DuelUIPlay::family);
    t.field("showTime", &Qrn_DuelUIPlay::showTime);
    t.field("minTime", &Qrn_DuelUIPlay::minTime);
  }

  // The reason on screen (a Qrn_DuelPlayer reason), or kCanThrow.
  int32_t ShownReason() const { return shownReason; }
  void OnCannotThrow(int32_t reason);
  bool SteerHintShown() const { return m_SteerHint_Obj && m_SteerHint_Obj->activeSelf(); }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  int32_t shownReason = -1;
  int32_t seenPresses = 0;  // of the player's presses, those already answered
  bool steered = false;     // touched since the final ball left
  void OnUpdate_SteerHint(const Qrn_DuelPlayer* player, bool pressed);
  float curTime = 0;  // since the reason was shown
};
