// The panel manager: one panel per screen identifier, opened and closed by
// identifier, with a record of the current screen. It opens the loading
// screen once the configuration service reports all content loaded. Every
// operation but the instance accessor is static and acts on `instance`, which
// is set before the manager's first frame.
#pragma once
#include <vector>

#include "data/ui_config.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/sequence.h"

class UIParent;

class UIManager : public engine::Component {
 public:
  using UIID = UI_Config::UIID;

  static UIManager* instance;
  static UIManager* Instance() { return instance; }

  // One entry per screen from UI_Main (0) to UI_Rank (12), filled in the
  // screen template; each carries a panel component. Empty entries are allowed.
  std::vector<engine::Handle<engine::Node>> Uis;
  // The screen last made current. Nothing reads it: it is the record.
  UIID curUIID = UIID::UI_Main;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("Uis", &UIManager::Uis);
    t.field("curUIID", &UIManager::curUIID);
  }

  // Opens the panel under `id` (closing and setting it up afresh when it is
  // already open) and draws it above the others; nullptr for an identifier
  // outside the table or an empty entry.
  static engine::Node* OpenUI(UIID id, UIID fromid);
  static void CloseUI(engine::Node* obj);
  static void CloseUIByID(UIID id);
  static void CloseAllUI();
  static engine::Node* GetUi(UIID id);
  // The end of a level: a win goes to the ranking screen, a loss to the fail screen.
  static void ShowWin();
  static void ShowFail();
  // Records the current screen; the top bar and the prompt never become it.
  static void SetCurUIID(UIID id);

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  engine::Sequence StartEnterPanel();
  // The manager, or nullptr with a log line naming the call.
  static UIManager* Require(const char* operation);
  static void ShowEnd(UIID id, const char* operation);
};
