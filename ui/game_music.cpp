#include "ui/game_music.h"

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/scene.h"

void GameMusic::onUpdate() {
  // The switch is read every frame (an in-memory read), so a change from any
  // screen takes effect at once without the settings screen knowing of music.
  bool on = UserData::IsOpenSound();
  if (on && !source) {
    if (UI_Config* config = UI_Config::instance) source = config->PlayMusic(clip, node(), true, volume);
  } else if (!on && source) {
    Stop();
  }
}

void GameMusic::onDisable() { Stop(); }

void GameMusic::Stop() {
  if (engine::AudioSource* s = source.get()) {
    s->stop();
    scene().destroy(s);
  }
  source.reset();
}
