// How many answer options a gate can show: the gate templates hold exactly
// this many option slots, and the content may not give a question more.
#pragma once

inline constexpr int kDuelOptionSlots = 4;    // modes 1 and 3
inline constexpr int kRunnerOptionSlots = 3;  // mode 2
inline constexpr int kPictureTypeLook = 100;  // picture questions, duel modes only
inline constexpr int kPictureTypeRead = 101;

inline constexpr bool IsPictureType(int type) { return type == kPictureTypeLook || type == kPictureTypeRead; }
inline constexpr int OptionSlotsOfMode(int mode) { return mode == 2 ? kRunnerOptionSlots : kDuelOptionSlots; }
