/*
 * Fills a bar by game time and then hands over to the main screen. OpenPanel runs Init, which
 * picks a hint, empties the bar and sets isStart; onUpdate then advances curValue until it reaches
 * maxValue and calls OnClose. The bar measures time only, not any loading work: 10 units at 5 per
 * second take about two seconds.
 */
#include "ui/ui_loading.h"

#include <string>

#include "data/language_text.h"
#include "data/ui_config.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "ui/ui_manager.h"

void UI_Loading::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void UI_Loading::Init() {
  isStart = false;
  // Written as a negated comparison so that NaN is caught along with zero and negative speeds;
  // with any of these curValue would never reach a positive maxValue.
  if (!(loadingSpeed > 0)) {
    engine::log::warn("UI_Loading on %s: loadingSpeed %g would never fill the bar; using 5", node().path().c_str(),
                      static_cast<double>(loadingSpeed));
    loadingSpeed = 5;
  }
  if (infoSum > 0) {
    if (engine::Text* info = m_LoadingInfo_Text.get(); info && UI_Config::instance) {
      // The hint is decoration: it draws from the effects stream, never the rules'.
      int32_t n = scene().random().stream("effects").range(0, infoSum);
      std::string hint = UI_Config::instance->GetTxt("txt_loading_info_" + std::to_string(n));
      if (hint.empty()) engine::log::warn("UI_Loading: no language text txt_loading_info_%d (infoSum %d)", n, infoSum);
      else info->setText(LanguageText::WithLineBreaks(hint));
    }
  }
  if (engine::Slider* bar = m_Loading_Slider.get()) {
    bar->setMaxValue(maxValue);
    bar->setValueWithoutNotify(0);
  } else {
    engine::log::warn("UI_Loading on %s: no m_Loading_Slider; the screen waits without a bar", node().path().c_str());
  }
  curValue = 0;
  isStart = true;
}

void UI_Loading::onUpdate() {
  if (!isStart) return;
  // Tested before the step, so the frame that fills the bar still shows it full and the screen
  // closes on the next one. Clearing isStart first keeps OnClose from running twice.
  if (curValue >= maxValue) {
    isStart = false;
    OnClose();
  } else {
    curValue += time().delta * loadingSpeed;
  }
  if (engine::Slider* bar = m_Loading_Slider.get()) bar->setValueWithoutNotify(curValue);
}

void UI_Loading::OnClose() {
  UIManager::CloseUI(&node());
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
}
