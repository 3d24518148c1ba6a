// The player's character of mode 3 (all of it lives in Qrn_DuelPlayer).
#pragma once
#include "modes/duel/qrn_duel_player.h"

class Qrn_Mode_3_Player final : public Qrn_DuelPlayer {
 public:
  static inline Qrn_Mode_3_Player* instance = nullptr;

  Qrn_Mode_3_Player() : Qrn_DuelPlayer(3) {}

 protected:
  void onCreate() override {
    instance = this;
    Qrn_DuelPlayer::onCreate();
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
    Qrn_DuelPlayer::onDestroy();
  }
};
