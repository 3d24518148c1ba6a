// A looping typewriter on a text: it always shows the first startShowCharNum
// characters of the text the template gave, then adds one more every
// 1 / (speed * perCharSpeed) seconds, and starts over as soon as the whole
// text would show (so "Wait...." cycles "Wait.", "Wait..", "Wait..."). The
// text is taken before the first frame; characters are counted as code
// points, so a multi-byte letter is never cut. Real time, so the dots keep
// moving while game time stands still.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class LoadText_Anim : public engine::Component {
 public:
  float speed = 0.2f;
  int32_t startShowCharNum = 7;
  float perCharSpeed = 1;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("speed", &LoadText_Anim::speed);
    t.field("startShowCharNum", &LoadText_Anim::startShowCharNum);
    t.field("perCharSpeed", &LoadText_Anim::perCharSpeed);
  }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void Restart();
  // The first `count` characters of `words` (all of it when it has fewer).
  std::string Prefix(int64_t count) const;

  engine::Handle<engine::Text> uiText;
  std::string words;
  float time = 0;
  bool isPrint = false;
};
