// The sound device and mixer, one per process (SDL2_mixer). Opened once by
// the app; with no device, a failed open or never opened, everything still
// works and nothing is heard (one log line says so). Under the dummy driver
// the mixer runs but plays into nothing, which is how tests use it.
//
// Sources play clips as voices: numbered handles that stay safe after the
// mixer has reused their channel. Effective volume = the voice's own volume
// (the source's volume, mute folded in) × the master volume; the game sets the
// master to 0 while an advert is open. One music voice at a time plays on its
// own streamed channel, outside the effect channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct AudioOptions {
  int frequency = 44100;
  int channels = 2;       // output channels
  int mixChannels = 32;   // effect voices that can sound at once
  int bufferFrames = 512;  // ~12 ms at 44.1 kHz: a hit sounds within the frame it happens in
};

class Audio {
 public:
  using Voice = uint64_t;
  static constexpr Voice kNoVoice = 0;

  // The process's instance; never destroyed, so clips freed during static
  // destruction still find it.
  static Audio& get();

  // Opens the device. False (and one log line) when there is no device: the
  // game then plays silently, and later calls answer false without retrying.
  bool open(const AudioOptions& options = {});
  // Stops everything, frees the mixer's copies and closes the device; a later
  // open() tries again.
  void close();
  bool isOpen() const { return open_; }
  // The SDL driver in use ("pulseaudio", "dummy"...), empty when closed.
  const std::string& driver() const { return driver_; }

  // In [0, 1]; applies to every voice at once, music included.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  // The application went to the background: pause every voice (and resume).
  void setPaused(bool paused);
  bool isPaused() const { return paused_; }

  // Starts a voice; kNoVoice when silent (device closed, clip missing or
  // undecodable, no free channel). `volume` in [0, 1].
  Voice play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
  // Replaces the music voice (the previous one stops).
  Voice playMusic(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
  void stop(Voice voice);
  void setVolume(Voice voice, float volume);
  // The mixer still plays the voice (a finished or replaced voice is not).
  bool isActive(Voice voice) const;
  // The volume handed to the mixer for the voice, 0 to 128 (MIX_MAX_VOLUME);
  // -1 when the voice is not active. For tests and the debug overlay.
  int mixerVolume(Voice voice) const;
  void stopAll();

  // AudioClip's destructor: frees the mixer's copies.
  void releaseClip(const AudioClip& clip);

 private:
  Audio() = default;

  struct Channel {
    uint64_t serial = 0;  // which voice owns the channel now
    float volume = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the chunk alive while it sounds
  };

  bool decode(const AudioClip& clip, bool asMusic);
  void applyVolume(int channel);
  void applyMusicVolume();
  // The channel index of a live voice, kMusic for the music voice, or -1.
  int channelOf(Voice voice) const;
  static constexpr int kMusic = 0xFFFF;

  bool open_ = false;
  bool failed_ = false;  // an open failed: stay silent without retrying
  bool subsystem_ = false;  // SDL's audio started here, stopped by close()
  bool paused_ = false;
  float master_ = 1;
  std::string driver_;
  uint64_t nextSerial_ = 1;
  std::vector<Channel> channels_;
  Channel music_;
  std::vector<const AudioClip*> decoded_;  // clips holding mixer copies, freed on close
};

}  // namespace engine
