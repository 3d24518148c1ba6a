#include "ui/ui_play.h"

#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "match/stage_cache.h"

UI_Play* UI_Play::instance = nullptr;

void UI_Play::onCreate() { instance = this; }

void UI_Play::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UI_Play::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void UI_Play::ClosePanel() {
  OnClose();
  UIParent::ClosePanel();
}

void UI_Play::Init() {
  OnClose();  // an overlay of an earlier opening goes first: only one at a time
  StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr;
  if (!cache) {
    engine::log::warn("UI_Play: the configuration service is not booted; no mode overlay");
    return;
  }
  const std::string path = ModeUIPath(cache->modeid);
  // Most modes have no overlay of their own: that is not worth a log line.
  if (!engine::Resources::shared().locate(path, {".json"})) return;
  std::shared_ptr<const engine::Template> source = UI_Config::LoadObj(path);
  if (!source) {
    engine::log::error("UI_Play: the overlay template %s does not load; the mode plays without it", path.c_str());
    return;
  }
  engine::Node* parent = m_UI_Tra.get() ? m_UI_Tra.get() : &node();
  engine::Node* made = engine::instantiate(scene(), source.get(), parent);
  if (!made) return;
  if (auto* rect = made->getComponent<engine::RectTransform>()) rect->setAnchoredPosition({0, 0});
  else made->setLocalPosition(engine::Vec3::zero());
  modeUIObj = made;
}

void UI_Play::OnClose() {
  engine::Node* overlay = modeUIObj.get();
  modeUIObj.reset();
  if (!overlay) return;
  // Hidden now, removed at the end of the frame.
  overlay->setActive(false);
  scene().destroy(overlay);
}
