// The game's music: one looping track on this node while the sound switch is
// on. Switching sound off in the settings stops it and switching it on again
// starts it over. An open advert silences it with every other sound, through
// the master volume the advert manager sets.
#pragma once
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class GameMusic : public engine::Component {
 public:
  std::string clip = "Audio/music";
  float volume = 0.5f;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("clip", &GameMusic::clip);
    t.field("volume", &GameMusic::volume);
  }

  // The source playing the music, or nullptr while it is off.
  engine::AudioSource* Source() const { return source.get(); }

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  void Stop();

  engine::Handle<engine::AudioSource> source;
};
