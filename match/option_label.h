// The room a gate gives an option's label, and the replay of the label fit
// that the content validator runs over every option text: a label whose
// letters would shrink below `kFloor` of the design size is hard to read at
// gate distance on a small phone, and a lone tiny label gives its answer away.
//
// The shown options share the gate's width (a three-option duel gate has
// three wide slots, not three of four narrow ones), so the room depends on
// how many options the question shows. The gate templates carry the same
// figures (a test holds them together).
#pragma once
#include <string>

#include "engine/core/math.h"

namespace OptionLabel {

inline constexpr float kFloor = 0.6f;
inline constexpr int kLines = 2;

// The label box of a slot of the four-slot duel gate (modes 1 and 3) and of
// a lane of the three-lane runner gate (mode 2), at the design size; a gate
// that shows fewer options widens its slots, and their label boxes, to share
// the gate's width.
inline constexpr engine::Vec2 kDuelLabelBox{1.34f, 1.1f};
inline constexpr float kDuelCharacterSize = 0.12f;
inline constexpr float kDuelSpreadWidth = 6.0f;
inline constexpr engine::Vec2 kRunnerLabelBox{2.8f, 2.2f};
inline constexpr float kRunnerCharacterSize = 0.2f;
inline constexpr float kRunnerSpreadWidth = 9.0f;

struct Room {
  engine::Vec2 box;     // in the label's local units
  float characterSize;  // the design size
};

// How much wider than in the template a slot is when `shown` of `slots` show.
float Widening(int slots, int shown);

// The label room of each of `shown` options (at least 1) on a gate of `mode`.
Room RoomOf(int mode, int shown);

// The scale of the design size at which `option` shows on a gate of `mode`
// with `shown` options, measured with the game's fonts; below kFloor it is
// too small. Callable for any language's text.
float Scale(const std::string& option, int mode, int shown);

}  // namespace OptionLabel
