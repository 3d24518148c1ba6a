// A component that plays clips from its scene object: one main clip (play,
// stop, loop, isPlaying) and any number of one-shots layered over it, all at
// the source's volume (mute silences without stopping) times the master
// volume. A music source plays through the mixer's single music channel.
//
// isPlaying follows the clip's length in the scene's real time rather than the
// mixer, so silent and headless runs answer the same as a desktop with
// speakers. Disabling or destroying the source stops what it plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  template <class Table>
  static void describeFields(Table& t) {
    t.field("clip", &AudioSource::clip_);
    t.field("volume", &AudioSource::volume_);
    t.field("loop", &AudioSource::loop_);
    t.field("mute", &AudioSource::mute_);
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.field("music", &AudioSource::music_);
  }

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip takes effect at the next play(); what plays goes on.
  void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  // Clamped to [0, 1]; applies at once to what plays.
  void setVolume(float volume);
  bool loop() const { return loop_; }
  // Read by play(): a clip already playing keeps how it was started.
  void setLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void setMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool music() const { return music_; }
  // Takes effect at the next play().
  void setMusic(bool music) { music_ = music; }

  // Starts the clip from the beginning (restarting it if it plays). Without a
  // clip, or off a scene, nothing plays.
  void play();
  // Stops the main clip; one-shots finish on their own.
  void stop();
  // Plays `clip` once over whatever plays, at volume × volumeScale.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  // The main clip was started and has not ended (a looping clip never ends).
  bool isPlaying() const;
  // What the mixer gets for this source's voices, before the master volume.
  float effectiveVolume() const;
  // The mixer voice of the main clip (kNoVoice when silent), for tests.
  Audio::Voice voice() const { return voice_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct OneShot {
    Audio::Voice voice;
    float scale;
  };
  void stopEverything();
  void applyVolume();

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool music_ = false;

  // Playback state, never copied by templates.
  bool playing_ = false;
  bool playingLoop_ = false;
  float playingLength_ = 0;
  double startRealTime_ = 0;
  Audio::Voice voice_ = Audio::kNoVoice;
  std::vector<OneShot> oneShots_;
};

// Registers the AudioSource component for templates and the AudioClip loader
// for Resources. Safe to call more than once.
void registerAudioComponents();

}  // namespace engine
