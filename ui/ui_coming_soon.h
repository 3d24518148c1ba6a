// A screen whose real contents are not built yet: it says so, and a tap
// anywhere on it goes back to the main screen, so the button that led here
// is never a dead end.
#pragma once
#include "ui/ui_parent.h"

class UI_ComingSoon : public UIParent {
 public:
  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
  }

 protected:
  void onCreate() override;

 private:
  void OnClick_Back();
};
