// The mode component of game mode 3, the twin of the duel with its own template and tuning.
#pragma once
#include "modes/duel/qrn_duel_mode.h"

class Qrn_Mode_3 final : public Qrn_DuelMode {
 public:
  static inline Qrn_Mode_3* instance = nullptr;

  Qrn_Mode_3() : Qrn_DuelMode(3) {}

 protected:
  void onCreate() override {
    instance = this;
    Qrn_DuelMode::onCreate();
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
    Qrn_DuelMode::onDestroy();
  }
};
