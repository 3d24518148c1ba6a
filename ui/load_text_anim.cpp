#include "ui/load_text_anim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

void LoadText_Anim::onStart() {
  uiText = node().getComponent<engine::Text>();
  if (!uiText) {
    engine::log::warn("LoadText_Anim on %s: no Text to type on", node().path().c_str());
    return;
  }
  words = uiText->text;
  Restart();
}

std::string LoadText_Anim::Prefix(int64_t count) const {
  size_t end = 0;
  for (int64_t shown = 0; end < words.size() && shown < count; ++shown) {
    ++end;
    while (end < words.size() && (static_cast<unsigned char>(words[end]) & 0xC0) == 0x80) ++end;  // continuation bytes
  }
  return words.substr(0, end);
}

void LoadText_Anim::Restart() {
  isPrint = false;
  time = 0;
  if (engine::Text* text = uiText.get()) text->setText(Prefix(startShowCharNum));
  isPrint = true;
}

void LoadText_Anim::onUpdate() {
  engine::Text* text = uiText.get();
  if (!isPrint || !text) return;
  // A huge product would overflow the count: past the text's length it makes no difference.
  double grown = std::trunc(static_cast<double>(time) * perCharSpeed);
  int64_t extra = std::isfinite(grown) && grown > 0 ? static_cast<int64_t>(std::min(grown, 1e9)) : 0;
  std::string shown = Prefix(static_cast<int64_t>(startShowCharNum) + extra);
  text->setText(shown);
  time += scene().time().realDelta * speed;
  // The whole text is written and replaced in the same tick, so the longest
  // text that stays on screen lacks the last character.
  if (shown == words) Restart();
}
