#include "ui/ui_manager.h"

#include "engine/core/log.h"
#include "match/pending_win.h"
#include "match/stage_cache.h"
#include "ui/ui_parent.h"

UIManager* UIManager::instance = nullptr;

namespace {

bool ConfigurationLoaded() { return UI_Config::instance && UI_Config::instance->IsLoadedDone(); }

}  // namespace

void UIManager::onStart() {
  instance = this;
  startSequence(StartEnterPanel());
}

void UIManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

engine::Sequence UIManager::StartEnterPanel() {
  // Read at boot as a rule: then the loading screen is in the very first frame
  // (a wait would yield one frame of bare sky first).
  if (!ConfigurationLoaded()) co_await engine::waitUntil(&ConfigurationLoaded);
  // A win whose reward the last run did not take is paid before anything shows.
  PendingWin::SettleAtStart();
  OpenUI(UIID::UI_Loading, UIID::UI_None);
}

UIManager* UIManager::Require(const char* operation) {
  if (!instance) engine::log::warn("UIManager.%s: no panel manager has started in this scene", operation);
  return instance;
}

engine::Node* UIManager::OpenUI(UIID id, UIID fromid) {
  UIManager* self = Require("OpenUI");
  if (!self) return nullptr;
  auto index = static_cast<int32_t>(id);
  if (index < 0 || static_cast<size_t>(index) >= self->Uis.size()) return nullptr;
  engine::Node* obj = self->Uis[static_cast<size_t>(index)].get();
  if (!obj) return nullptr;
  SetCurUIID(id);
  UIParent* panel = obj->getComponent<UIParent>();
  if (panel) {
    panel->SetUiId(id);
    panel->SetFromUiId(fromid);
  } else {
    engine::log::warn("UIManager: screen %d (%s) carries no panel component", index, obj->path().c_str());
  }
  obj->setAsLastSibling();
  // A screen opened again is closed and set up afresh.
  if (obj->activeSelf() && panel) panel->ClosePanel();
  obj->setActive(true);
  if (panel) panel->OpenPanel();
  return obj;
}

void UIManager::CloseUI(engine::Node* obj) {
  if (!Require("CloseUI")) return;
  if (!obj) {
    engine::log::warn("UIManager.CloseUI: no object given");
    return;
  }
  UIParent* panel = obj->getComponent<UIParent>();
  if (!panel) {
    engine::log::info("关闭的界面的名称:%s", obj->name().c_str());
    return;
  }
  panel->ClosePanel();
  SetCurUIID(panel->GetFromUiId() == UIID::UI_None ? UIID::UI_Main : panel->GetFromUiId());
}

void UIManager::CloseUIByID(UIID id) {
  if (!Require("CloseUIByID")) return;
  if (engine::Node* obj = GetUi(id)) CloseUI(obj);
}

void UIManager::CloseAllUI() {
  UIManager* self = Require("CloseAllUI");
  if (!self) return;
  // Closing may run screen code: walk a copy of the table.
  std::vector<engine::Handle<engine::Node>> entries = self->Uis;
  for (const auto& entry : entries)
    if (engine::Node* obj = entry.get()) CloseUI(obj);
}

engine::Node* UIManager::GetUi(UIID id) {
  UIManager* self = Require("GetUi");
  if (!self) return nullptr;
  auto index = static_cast<int32_t>(id);
  if (index < 0 || static_cast<size_t>(index) >= self->Uis.size()) return nullptr;
  return self->Uis[static_cast<size_t>(index)].get();
}

void UIManager::ShowEnd(UIID id, const char* operation) {
  if (!Require(operation)) return;
  if (!OpenUI(id, UIID::UI_None))
    engine::log::warn("UIManager.%s: no screen %d in the panel table; nothing opened", operation,
                      static_cast<int32_t>(id));
}

void UIManager::ShowWin() {
  // The won stage is on record before any of its screens grants anything.
  if (StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr)
    PendingWin::Begin(*cache);
  ShowEnd(UIID::UI_Rank, "ShowWin");
}

void UIManager::ShowFail() { ShowEnd(UIID::UI_Fail, "ShowFail"); }

void UIManager::SetCurUIID(UIID id) {
  UIManager* self = Require("SetCurUIID");
  if (!self) return;
  if (id == UIID::UI_Top || id == UIID::UI_Prompt) return;
  self->curUIID = id;
}
