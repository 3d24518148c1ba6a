/*
 * Adds the duel modes' component types to the global component registry, each under a text name,
 * so that object templates can ask for them by that name.
 */
#include "modes/duel/duel_components.h"

#include "engine/anim/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "modes/duel/qrn_mode_1.h"
#include "modes/duel/qrn_mode_1_ball.h"
#include "modes/duel/qrn_mode_1_enemy.h"
#include "modes/duel/qrn_mode_1_player.h"
#include "modes/duel/qrn_mode_3.h"
#include "modes/duel/qrn_mode_3_ball.h"
#include "modes/duel/qrn_mode_3_enemy.h"
#include "modes/duel/qrn_mode_3_player.h"
#include "modes/duel/qrn_duel_tutorial.h"
#include "modes/duel/qrn_duel_ui_play.h"
#include "modes/duel/qrn_player_hand.h"

void RegisterDuelComponents() {
  // The initializer of a function-local static runs once, on the first call, so calling this again
  // adds nothing twice.
  static const bool registered = [] {
    auto& registry = engine::ComponentRegistry::global();
    // Each string is spelled like its class. A template refers to the string, so renaming a class
    // must not change it unless the templates change too.
    registry.add<Qrn_Mode_1>("Qrn_Mode_1");
    registry.add<Qrn_Mode_1_Player>("Qrn_Mode_1_Player");
    registry.add<Qrn_Mode_1_Enemy>("Qrn_Mode_1_Enemy");
    registry.add<Qrn_Mode_1_Ball>("Qrn_Mode_1_Ball");
    registry.add<Qrn_Mode_3>("Qrn_Mode_3");
    registry.add<Qrn_Mode_3_Player>("Qrn_Mode_3_Player");
    registry.add<Qrn_Mode_3_Enemy>("Qrn_Mode_3_Enemy");
    registry.add<Qrn_Mode_3_Ball>("Qrn_Mode_3_Ball");
    registry.add<Qrn_PlayerHand>("Qrn_PlayerHand");
    registry.add<Qrn_DuelTutorial>("Qrn_DuelTutorial");
    registry.add<Qrn_DuelUIPlay>("Qrn_DuelUIPlay");
    return true;
  }();
  (void)registered;
}
