// Removes its object a fixed time after its last activation: an effect that
// is hidden and shown again gets its full life time anew.
#pragma once
#include "engine/core/component.h"

class TimeDeleteAnim : public engine::Component {
 public:
  // Life time in seconds, counted from the last activation.
  float deleteTime = 0.5f;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("deleteTime", &TimeDeleteAnim::deleteTime);
  }

  // Restarts the life time.
  void Init() { curTime = 0; }

 protected:
  void onEnable() override { Init(); }
  void onUpdate() override;

 private:
  float curTime = 0;  // time since the last activation
};
