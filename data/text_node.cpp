/*
 * Fills a label with the language text stored under its object's name; both label classes share
 * one helper and differ in when it runs.
 */
#include "data/text_node.h"

#include "data/language_text.h"
#include "data/ui_config.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"

namespace {

void applyLanguageText(engine::Component& label) {
  engine::Text* text = label.node().getComponent<engine::Text>();
  if (!text) {
    engine::log::warn("label %s has no text widget", label.node().path().c_str());
    return;
  }
  // Without a live UI_Config there is no table to ask, so the label keeps its present text.
  if (!UI_Config::instance) return;
  text->setText(LanguageText::WithLineBreaks(UI_Config::instance->GetTxt(label.node().name())));
}

}  // namespace

void TextNode::UpdateText() { applyLanguageText(*this); }

void TextNode_2::UpdateText() { applyLanguageText(*this); }
void TextNode_2::onEnable() { applyLanguageText(*this); }
