/*
 * Fills the engine's global component registry with the screen and effect types of the game, each
 * under a string name. The engine's own widgets and the data layer's components are registered
 * first, by their own functions, and the game's types follow in the same pass. The whole pass is
 * the initialiser of a static local, so the first call does the work and later calls return at
 * once.
 */
#include "ui/ui_components_game.h"

#include "data/data_components.h"
#include "engine/assets/component_registry.h"
#include "engine/ui/ui_components.h"
#include "ui/add_item_anim.h"
#include "ui/cube_die_anim.h"
#include "ui/game_music.h"
#include "ui/load_text_anim.h"
#include "ui/rotate.h"
#include "ui/scroll_page_tool.h"
#include "ui/spark_burst.h"
#include "ui/time_delete_anim.h"
#include "ui/tutorial_hand_anim.h"
#include "ui/ui_animation.h"
#include "ui/ui_cut_to.h"
#include "ui/ui_fail.h"
#include "ui/ui_loading.h"
#include "ui/ui_main.h"
#include "ui/ui_open_gift.h"
#include "ui/ui_manager.h"
#include "ui/ui_parent.h"
#include "ui/ui_pass_award.h"
#include "ui/ui_play.h"
#include "ui/ui_prompt.h"
#include "ui/ui_rank.h"
#include "ui/ui_rank_item.h"
#include "ui/ui_setting.h"
#include "ui/ui_shop.h"
#include "ui/ui_shop_item.h"
#include "ui/ui_text_anim.h"
#include "ui/ui_top.h"
#include "ui/ui_win.h"

void RegisterUiComponents_Game() {
  // The language runs this initialiser once, and a second thread arriving during it waits for the
  // end. Putting an add outside the lambda would repeat it on each call.
  static const bool done = [] {
    engine::registerUiComponents();
    RegisterDataComponents();  // the language labels of the screens
    auto& r = engine::ComponentRegistry::global();
    // The string is the key and is not derived from the type: renaming a class leaves its old key
    // in force until the string is changed too.
    r.add<UIManager>("UIManager");
    r.add<UIParent>("UIParent");
    r.add<UI_Main>("UI_Main");
    r.add<UI_Top>("UI_Top");
    r.add<UI_Play>("UI_Play");
    r.add<UI_Fail>("UI_Fail");
    r.add<UI_Loading>("UI_Loading");
    r.add<UI_CutTo>("UI_CutTo");
    r.add<UI_Prompt>("UI_Prompt");
    r.add<UI_Rank>("UI_Rank");
    r.add<UI_Rank_Item>("UI_Rank_Item");
    r.add<UI_Setting>("UI_Setting");
    r.add<UI_Shop>("UI_Shop");
    r.add<UI_Shop_Item>("UI_Shop_Item");
    r.add<UI_OpenGift>("UI_OpenGift");
    r.add<UI_TextAnim>("UI_TextAnim");
    r.add<UI_PassAward>("UI_PassAward");
    r.add<UI_Win>("UI_Win");
    r.add<AddItem_Anim>("AddItem_Anim");
    r.add<Cube_DieAnim>("Cube_DieAnim");
    r.add<TimeDeleteAnim>("TimeDeleteAnim");
    r.add<TutorialHandAnim>("TutorialHandAnim");
    r.add<Rotate>("Rotate");
    r.add<SparkBurst>("SparkBurst");
    r.add<ScrollPageTool>("ScrollPageTool");
    r.add<LoadText_Anim>("LoadText_Anim");
    r.add<UIAnimation>("UIAnimation");
    r.add<GameMusic>("GameMusic");
    // The value carries no result; it only gives the static something to hold, and the cast below
    // keeps it from counting as an unused variable.
    return true;
  }();
  (void)done;
}
