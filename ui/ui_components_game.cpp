#include "ui/ui_components_game.h"

#include "data/data_components.h"
#include "engine/assets/component_registry.h"
#include "engine/ui/ui_components.h"
#include "ui/add_item_anim.h"
#include "ui/cube_die_anim.h"
#include "ui/rotate.h"
#include "ui/spark_burst.h"
#include "ui/time_delete_anim.h"
#include "ui/ui_manager.h"
#include "ui/ui_parent.h"

void RegisterUiComponents_Game() {
  static const bool done = [] {
    engine::registerUiComponents();
    RegisterDataComponents();  // the language labels of the screens
    auto& r = engine::ComponentRegistry::global();
    r.add<UIManager>("UIManager");
    r.add<UIParent>("UIParent");
    r.add<AddItem_Anim>("AddItem_Anim");
    r.add<Cube_DieAnim>("Cube_DieAnim");
    r.add<TimeDeleteAnim>("TimeDeleteAnim");
    r.add<Rotate>("Rotate");
    r.add<SparkBurst>("SparkBurst");
    return true;
  }();
  (void)done;
}
