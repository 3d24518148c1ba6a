// The mode component of game mode 1, the duel (all of it lives in Qrn_DuelMode).
#pragma once
#include "modes/duel/qrn_duel_mode.h"

class Qrn_Mode_1 final : public Qrn_DuelMode {
 public:
  static inline Qrn_Mode_1* instance = nullptr;

  Qrn_Mode_1() : Qrn_DuelMode(1) {}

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
