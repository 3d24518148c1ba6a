#include "ui/ui_parent.h"

#include "engine/core/log.h"

void UIParent::OpenPanel() {
  OpenCompanion(UI_Top_Obj.get(), "UI_Top_Obj");
  OpenCompanion(UI_Bottom_Obj.get(), "UI_Bottom_Obj");
}

void UIParent::ClosePanel() { node().setActive(false); }

engine::Node* UIParent::FindObj(std::string_view name) const {
  for (const auto& child : node().children())
    if (child->name() == name) return child.get();
  return nullptr;
}

void UIParent::OpenCompanion(engine::Node* companion, const char* field) {
  if (!companion) return;
  if (companion == &node()) {
    engine::log::warn("panel %s names itself as %s; ignored", node().path().c_str(), field);
    return;
  }
  // Opened directly, not through the manager: its identifiers and the
  // manager's current screen stay as they were.
  companion->setActive(true);
  if (UIParent* panel = companion->getComponent<UIParent>()) panel->OpenPanel();
  // Just after this panel. Indices are read now (opening the companion may
  // have moved things), and a companion that sits below this panel shifts it
  // down by one when it leaves its place.
  int own = node().siblingIndex();
  bool below = companion->parent() == node().parent() && companion->siblingIndex() < own;
  companion->setSiblingIndex(below ? own : own + 1);
}
