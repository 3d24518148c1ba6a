// The computer opponent of mode 3 (all of it lives in Qrn_DuelEnemy).
#pragma once
#include "modes/duel/qrn_duel_enemy.h"

class Qrn_Mode_3_Enemy final : public Qrn_DuelEnemy {
 public:
  static inline Qrn_Mode_3_Enemy* instance = nullptr;

  Qrn_Mode_3_Enemy() : Qrn_DuelEnemy(3) {}

 protected:
  void onCreate() override {
    instance = this;
    Qrn_DuelEnemy::onCreate();
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
    Qrn_DuelEnemy::onDestroy();
  }
};
