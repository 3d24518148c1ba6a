/*
 * Adds the eleven component types of the runner mode to the engine's global component registry,
 * each under a string equal to its class name, which is the key it is registered by.
 */
#include "modes/runner/runner_components.h"

#include "engine/anim/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_award_target.h"
#include "modes/runner/qrn_mode_2_award_var.h"
#include "modes/runner/qrn_mode_2_option.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_player_ball.h"
#include "modes/runner/qrn_mode_2_problem.h"
#include "modes/runner/qrn_mode_2_seesaw.h"
#include "modes/runner/qrn_mode_2_seesaw_collider.h"
#include "modes/runner/qrn_mode_2_tutorial.h"
#include "modes/runner/qrn_mode_2_ui_play.h"

void RegisterRunnerComponents() {
  // A function-local static is initialised on the first call only, and C++ makes that thread-safe,
  // so calling this again does not add the types twice. The bool exists to give the static a
  // value; the cast to void at the end keeps it from counting as unused.
  static const bool registered = [] {
    auto& registry = engine::ComponentRegistry::global();
    registry.add<Qrn_Mode_2>("Qrn_Mode_2");
    registry.add<Qrn_Mode_2_Player>("Qrn_Mode_2_Player");
    registry.add<Qrn_Mode_2_Problem>("Qrn_Mode_2_Problem");
    registry.add<Qrn_Mode_2_Option>("Qrn_Mode_2_Option");
    registry.add<Qrn_Mode_2_Seesaw>("Qrn_Mode_2_Seesaw");
    registry.add<Qrn_Mode_2_SeesawCollider>("Qrn_Mode_2_SeesawCollider");
    registry.add<Qrn_Mode_2_PlayerBall>("Qrn_Mode_2_PlayerBall");
    registry.add<Qrn_Mode_2_AwardVar>("Qrn_Mode_2_AwardVar");
    registry.add<Qrn_Mode_2_AwardTarget>("Qrn_Mode_2_AwardTarget");
    registry.add<Qrn_Mode_2_UIPlay>("Qrn_Mode_2_UIPlay");
    registry.add<Qrn_Mode_2_Tutorial>("Qrn_Mode_2_Tutorial");
    return true;
  }();
  (void)registered;
}
