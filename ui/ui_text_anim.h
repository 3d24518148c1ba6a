// A number that counts up on a text: it shows the start value once, then
// steps from end / animSum up to end in animSum steps, at most one step per
// frame tick and no faster than one per timeInterval (game time). The ranking
// screen's rank and score are its users.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"

class UI_TextAnim : public engine::Component {
 public:
  float timeInterval = 0.05f;
  bool isAnim = false;
  int32_t animSum = 0;
  double goldSum = 0;
  double goldInterval = 0;
  float time = 0;
  int32_t animNum = 0;
  std::string prefix;
  // 0: shown as an int truncated toward zero; otherwise as a decimal number.
  int32_t type = 0;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("timeInterval", &UI_TextAnim::timeInterval);
    t.field("prefix", &UI_TextAnim::prefix);
    t.field("type", &UI_TextAnim::type);
  }

  void Init(float start, float end, std::string _prefix, int32_t _animSum, int32_t _type);
  // The text a value is shown as: the prefix and the number in this counter's form.
  std::string Format(double value) const;

 protected:
  void onUpdate() override;

 private:
  void Show(double value);
};
