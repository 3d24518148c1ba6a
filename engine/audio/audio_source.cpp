// AudioSource: a scene object's clips, their volume and their timing.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

float AudioSource::effectiveVolume() const { return mute_ ? 0.0f : volume_; }

void AudioSource::setVolume(float volume) {
  volume_ = std::isfinite(volume) ? clamp01(volume) : 0.0f;
  applyVolume();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  applyVolume();
}

// Hands the current volume to the main voice and to each remembered one-shot, multiplying its own
// scale in again: volume 0.5 with scale 0.4 gives 0.2.
void AudioSource::applyVolume() {
  Audio& audio = Audio::get();
  const float v = effectiveVolume();
  audio.setVolume(voice_, v);
  for (const OneShot& s : oneShots_) audio.setVolume(s.voice, v * s.scale);
}

void AudioSource::play() {
  if (node().isPrototype()) return;  // templates never sound
  Audio& audio = Audio::get();
  // Stopped before the clip check, so play() without a clip also ends what this source was
  // playing.
  audio.stop(voice_);
  voice_ = Audio::kNoVoice;
  if (!clip_) {
    // Often a clip that failed to load, which was logged by name then.
    log::debug("AudioSource on \"%s\": play() without a clip", node().path().c_str());
    playing_ = false;
    return;
  }
  volume_ = std::isfinite(volume_) ? clamp01(volume_) : 0.0f;  // a template may give anything
  playing_ = true;
  // Loop flag and length are copied, so a later setLoop() or setClip() does not change what
  // isPlaying() says about this run.
  playingLoop_ = loop_;
  playingLength_ = clip_->length();
  startRealTime_ = time().realTime;
  voice_ = music_ ? audio.playMusic(clip_, effectiveVolume(), loop_) : audio.play(clip_, effectiveVolume(), loop_);
}

void AudioSource::stop() {
  Audio::get().stop(voice_);
  voice_ = Audio::kNoVoice;
  playing_ = false;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (node().isPrototype() || !clip) return;
  Audio& audio = Audio::get();
  // Drops one-shots that have finished; otherwise the list would grow with each call until
  // stopEverything().
  std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.isActive(s.voice); });
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  // The voice starts clamped but the raw scale is kept: volume 0.5 with scale 3 starts at 1, and a
  // later setVolume(0.2) gives 0.6.
  Audio::Voice v = audio.play(clip, clamp01(effectiveVolume() * scale), false);
  if (v != Audio::kNoVoice) oneShots_.push_back({v, scale});
}

// playing_ stays true when a clip runs out, so elapsed time decides: a 2-second clip started at
// real time 10 counts as playing until 12.
bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (playingLoop_) return true;
  if (node().isPrototype()) return false;
  return time().realTime - startRealTime_ < playingLength_;
}

void AudioSource::stopEverything() {
  Audio& audio = Audio::get();
  audio.stop(voice_);
  for (const OneShot& s : oneShots_) audio.stop(s.voice);
  oneShots_.clear();
  voice_ = Audio::kNoVoice;
  playing_ = false;
}

// Runs at each enabling, so a playOnAwake source starts again from the beginning after onDisable()
// stopped it.
void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stopEverything(); }

void AudioSource::onDestroy() { stopEverything(); }

void registerAudioComponents() {
  Resources::registerLoader<AudioClip>(
      [](Resources& resources, std::string_view path) { return AudioClip::load(resources, path); });
  ComponentRegistry::global().add<AudioSource>("AudioSource");
}

}  // namespace engine
