// Label room per gate and the label-fit replay.
#include "match/option_label.h"

#include <algorithm>

#include "data/gate_slots.h"
#include "engine/text/font_atlas.h"
#include "match/text_fit.h"

namespace OptionLabel {
namespace {
constexpr float kTextMeshFontSize = 40;  // the TextMesh default the gate labels keep
}

// Returns 1 when all slots show or the count is not positive, which also avoids dividing by zero.
// Two shown of four slots give 4 / 2 = 2.
float Widening(int slots, int shown) {
  if (shown <= 0 || shown >= slots) return 1;
  return static_cast<float>(slots) / static_cast<float>(shown);
}

Room RoomOf(int mode, int shown) {
  if (mode == 2) {
    float w = Widening(kRunnerOptionSlots, shown);
    return {{kRunnerLabelBox.x * w, kRunnerLabelBox.y}, kRunnerCharacterSize};
  }
  // Any mode other than 2 is measured as a duel gate. Only the width grows: two shown of four
  // slots make 1.34 into 2.68, while height and character size stay.
  float w = Widening(kDuelOptionSlots, shown);
  return {{kDuelLabelBox.x * w, kDuelLabelBox.y}, kDuelCharacterSize};
}

float Scale(const std::string& option, int mode, int shown) {
  Room room = RoomOf(mode, shown);
  return TextFit::Measure(engine::FontAtlas::shared(), option, kTextMeshFontSize, room.characterSize, room.box, kLines)
      .scale;
}

}  // namespace OptionLabel
