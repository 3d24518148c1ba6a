// The panel component every screen derives from. The panel manager only ever
// calls OpenPanel and ClosePanel; each screen does its own set-up in an
// override of OpenPanel and then calls the base, which opens the companion
// panels (the top bar, say) and draws them just above this one.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/ui_config.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class UIParent : public engine::Component {
 public:
  using UIID = UI_Config::UIID;

  // Companions that open with this panel and are drawn just above it (both at
  // own sibling index + 1, so the bottom one ends up nearer this panel).
  engine::Handle<engine::Node> UI_Top_Obj;
  engine::Handle<engine::Node> UI_Bottom_Obj;
  // The identifier under which the panel was last opened, and that of its opener.
  UIID siruiid = UIID::UI_None;
  UIID fromuiid = UIID::UI_None;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("UI_Top_Obj", &UIParent::UI_Top_Obj);
    t.field("UI_Bottom_Obj", &UIParent::UI_Bottom_Obj);
    t.field("siruiid", &UIParent::siruiid);
    t.field("fromuiid", &UIParent::fromuiid);
  }

  // Hooks kept for screens that want them; the base does nothing.
  virtual void UpdateUi() {}
  virtual void ResetUiData() {}
  // Opens the companions. Overrides do their own set-up first, then call this.
  virtual void OpenPanel();
  // Deactivates the panel's own object. Overrides call this last.
  virtual void ClosePanel();
  virtual void OnHubDataLoaded(int32_t /*code*/, const std::map<std::string, std::string>& /*datax*/,
                               int32_t /*act*/) {}

  // The first direct child of the panel with this name, or nullptr.
  engine::Node* FindObj(std::string_view name) const;

  void SetUiId(UIID id) { siruiid = id; }
  UIID GetUiId() const { return siruiid; }
  void SetFromUiId(UIID id) { fromuiid = id; }
  UIID GetFromUiId() const { return fromuiid; }

 private:
  void OpenCompanion(engine::Node* companion, const char* field);
};
