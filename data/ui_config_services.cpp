// The parts of the configuration service that reach the device, the screen's
// labels and the speakers.
#include <algorithm>

#include "data/game_device.h"
#include "data/language_text.h"
#include "data/text_node.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/device/device_services.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

void UI_Config::KeepScreenAwake() { GameDevice::Get().keepScreenAwake(); }

bool UI_Config::SystemLanguageIsEnglish() const {
  std::string code = GameDevice::Get().systemLanguage();
  // A prefix test, so "en" and "en-GB" both count as English; it is case-sensitive.
  return code.rfind("en", 0) == 0;
}

void UI_Config::VibrateOnce() { GameDevice::Get().vibrate(); }

// Searches only below this component's own node, and Boot calls it once, so a label created later
// is not refreshed on a language change.
void UI_Config::CollectTextNodes() {
  textnodes.clear();
  for (TextNode* label : node().getComponentsInChildren<TextNode>(true)) textnodes.emplace_back(label);
}

void UI_Config::RefreshTextNodes() {
  for (auto& handle : textnodes)
    if (TextNode* label = handle.get()) label->UpdateText();
}

void UI_Config::GetText(engine::Text& text, std::string_view data) const {
  // Line breaks are made before `data` goes in, so a "-" inside the data survives: "Level-%n" with
  // "3-4" becomes "Level", a new line, then "3-4".
  std::string value = LanguageText::WithLineBreaks(GetTxt(text.node().name()));
  text.setText(LanguageText::ReplaceAll(value, "%n", data));
}

std::shared_ptr<const engine::Sprite> UI_Config::LoadSprite(std::string_view path) {
  return engine::Resources::shared().load<engine::Sprite>(path);
}

// Works through the master volume and the time scale and leaves isPauseSound alone. Pauses are not
// counted, so a single IsPauseSound_False ends several of them.
void UI_Config::IsPauseSound_True() {
  engine::Audio::get().setMasterVolume(0);
  scene().setTimeScale(0);
}

void UI_Config::IsPauseSound_False() {
  // A player who has switched sound off stays muted after the advert, but game time must resume
  // either way.
  if (UserData::IsOpenSound()) engine::Audio::get().setMasterVolume(1);
  scene().setTimeScale(1);
}

engine::AudioSource* UI_Config::AddSound(std::string_view path, engine::Node& obj, float volume, bool loop) {
  // Callers must expect null here, when sound is off or paused; no component is added then.
  if (!UserData::IsOpenSound() || isPauseSound) return nullptr;
  // Each call adds another source to the object, so sounds can overlap. Only PlaySound arranges
  // for its source to be removed.
  auto* source = obj.addComponent<engine::AudioSource>();
  source->setVolume(volume);
  source->setClip(engine::Resources::shared().load<engine::AudioClip>(path));
  source->setLoop(loop);
  source->play();
  return source;
}

engine::AudioSource* UI_Config::PlaySound(std::string_view path, engine::Node& obj, float volume) {
  engine::AudioSource* source = AddSound(path, obj, volume, false);
  if (source) {
    float length = source->clip() ? source->clip()->length() : 0.0f;
    // The source goes once the clip has played. The 0.05 second minimum covers a missing clip or
    // one of zero length.
    scene().destroy(source, std::max(length, 0.05f));
  }
  return source;
}

// Loops until the caller stops it; the returned pointer is the means to do so.
engine::AudioSource* UI_Config::PlaySound_1(std::string_view path, engine::Node& obj, float volume) {
  return AddSound(path, obj, volume, true);
}

engine::AudioSource* UI_Config::PlayMusic(std::string_view path, engine::Node& obj, bool isLoop, float volume) {
  engine::AudioSource* source = AddSound(path, obj, volume, isLoop);
  if (source) source->setMusic(true);
  return source;
}
