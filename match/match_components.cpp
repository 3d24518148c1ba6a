// Registration of the match core components for templates.
#include "match/match_components.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/pool/pool_group.h"
#include "match/obj_pool.h"
#include "match/qrn_award_target.h"
#include "match/qrn_award_var.h"
#include "match/qrn_ball.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_enemy.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_glass.h"
#include "match/qrn_mode.h"
#include "match/qrn_mode_1_award_target.h"
#include "match/qrn_mode_1_award_var.h"
#include "match/qrn_mode_3_award_target.h"
#include "match/qrn_mode_3_award_var.h"
#include "match/qrn_option.h"
#include "match/qrn_player.h"
#include "match/qrn_problem.h"

// A new match component needs its include above and a line here. All types go into the one global
// registry.
void RegisterMatchComponents() {
  // The pool group registers through its own function, unlike the match types below.
  engine::PoolGroup::registerType();
  engine::ComponentRegistry& r = engine::ComponentRegistry::global();
  // The string is given by hand beside each type, so renaming a class does not change the name it
  // is registered under.
  r.add<Qrn_Game>("Qrn_Game");
  r.add<Qrn_GameTra>("Qrn_GameTra");
  r.add<ObjPool>("ObjPool");
  r.add<Qrn_CameraShare>("Qrn_CameraShare");
  r.add<Qrn_Mode>("Qrn_Mode");
  r.add<Qrn_Player>("Qrn_Player");
  r.add<Qrn_Enemy>("Qrn_Enemy");
  r.add<Qrn_Ball>("Qrn_Ball");
  // Init and OnCollisionObj have empty bodies in this class, so a plain Qrn_AwardVar ignores its
  // set-up values and does nothing when hit.
  r.add<Qrn_AwardVar>("Qrn_AwardVar");
  r.add<Qrn_AwardTarget>("Qrn_AwardTarget");
  r.add<Qrn_Problem>("Qrn_Problem");
  r.add<Qrn_Option>("Qrn_Option");
  r.add<Qrn_Glass>("Qrn_Glass");
  // Modes 1 and 3 each register their own pair of reward types; this list has none for mode 2.
  r.add<Qrn_Mode_1_AwardVar>("Qrn_Mode_1_AwardVar");
  r.add<Qrn_Mode_1_AwardTarget>("Qrn_Mode_1_AwardTarget");
  r.add<Qrn_Mode_3_AwardVar>("Qrn_Mode_3_AwardVar");
  r.add<Qrn_Mode_3_AwardTarget>("Qrn_Mode_3_AwardTarget");
}
