// A reward icon that pops up where a reward was won, scatters a little, hangs
// for a moment, flies to the gold counter and removes itself (0.9 s in all).
// The coin flight of the match controller starts one per icon.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}

class AddItem_Anim : public engine::Component {
 public:
  template <class Table>
  static void describeFields(Table&) {}

  // Reparents the icon under `parentTra` (world pose dropped), puts it at
  // `startPos` with scale 0 and starts its flight to `endPos` (world positions;
  // the flight goes where `endPos` was at this call).
  void OnAnimInit(engine::Vec3 startPos, engine::Vec3 endPos, engine::Node* parentTra);
  void OnObjDestroy();

 private:
  // The scatter range, in the canvas's reference units on x and y: [-offset, offset).
  int32_t offset = 200;
};
