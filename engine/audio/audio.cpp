// The mixer service over SDL2_mixer: device, voices, master volume, music.
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {

namespace {
// A voice holds its serial above these 16 bits and its channel in them: serial 5 on channel 3 is 5
// * 65536 + 3 = 327683. Serials start at 1, so even channel 0 never yields kNoVoice, and kMusic
// takes the highest channel value.
constexpr int kChannelBits = 16;
Audio::Voice makeVoice(uint64_t serial, int channel) {
  return (serial << kChannelBits) | static_cast<uint64_t>(channel);
}
}  // namespace

Audio& Audio::get() {
  static Audio* instance = new Audio();  // never destroyed: see the header
  return *instance;
}

// A failure is remembered in failed_, so repeated calls return at once without trying the device
// or logging again; close() clears it.
bool Audio::open(const AudioOptions& options) {
  if (open_) return true;
  if (failed_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("audio: no audio device (%s): the game plays silently", SDL_GetError());
    failed_ = true;
    return false;
  }
  // Recorded before the device is opened, so that close() can shut SDL's audio down even if the
  // next step fails.
  subsystem_ = true;
  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; without Ogg support only .ogg clips stay silent
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, options.channels, options.bufferFrames) != 0) {
    log::warn("audio: the device cannot be opened (%s): the game plays silently", Mix_GetError());
    Mix_Quit();
    // SDL's audio stays up until close(): stopping it here waits for its
    // device-watching thread (a tenth of a second under ALSA), on the way to
    // the first frame.
    failed_ = true;
    return false;
  }
  // The mixer returns how many channels it really allocated, and channels_ is sized from that so
  // both use the same indices. At least one is requested because zero would free them all.
  int count = Mix_AllocateChannels(std::max(1, options.mixChannels));
  channels_.assign(static_cast<size_t>(count), Channel{});
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  if (driver_ == "dummy") log::info("audio: the dummy driver is in use: nothing will be heard");
  // The master volume and pause state may have been set while closed, when they were only stored;
  // they reach the mixer here.
  for (int i = 0; i < count; ++i) applyVolume(i);
  applyMusicVolume();
  if (paused_) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  return true;
}

void Audio::close() {
  failed_ = false;
  // After a failed open there may be no device but still a running SDL subsystem, which has to be
  // stopped.
  if (!open_) {
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return;
  }
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // Dropping the last reference to a clip runs releaseClip: let that happen
  // after the walk below.
  std::vector<std::shared_ptr<const AudioClip>> keep;
  for (Channel& c : channels_) keep.push_back(std::move(c.clip));
  keep.push_back(std::move(music_.clip));
  channels_.clear();
  music_ = Channel{};
  // The pointers are not owning, but each is valid: a clip destroyed earlier has removed itself
  // through releaseClip.
  for (const AudioClip* clip : decoded_) {
    if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
    if (clip->music_) Mix_FreeMusic(clip->music_);
    clip->chunk_ = nullptr;
    clip->music_ = nullptr;
    clip->decodeFailed_ = false;
  }
  // When keep is destroyed at the end of the function, clips dying with it call releaseClip, find
  // no entry here and return without touching the closed mixer.
  decoded_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  open_ = false;
  driver_.clear();
}

void Audio::setMasterVolume(float volume) {
  // NaN and infinity become silence, and other values are clamped, so 1.7 turns into 1. The value
  // is kept even while closed.
  master_ = std::isfinite(volume) ? clamp01(volume) : 0.0f;
  if (!open_) return;
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) applyVolume(i);
  applyMusicVolume();
}

void Audio::setPaused(bool paused) {
  // Remembered because the mixer pauses only what is playing now; voices started later check this
  // flag themselves.
  paused_ = paused;
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

// Decodes on first use and keeps the result on the clip. The effect and music forms are separate
// and a clip may hold both. The failure flag is shared, but it is tested second, so a form that is
// already decoded stays usable.
bool Audio::decode(const AudioClip& clip, bool asMusic) {
  if (asMusic ? clip.music_ != nullptr : clip.chunk_ != nullptr) return true;
  if (clip.decodeFailed_) return false;
  const auto& bytes = clip.bytes();
  // SDL reads this memory without copying it, so the clip's bytes must stay in place as long as
  // music streams from them. The 1 passed to the loaders makes them close rw, whether or not they
  // succeed.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (asMusic)
    clip.music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;  // streams from the clip's bytes
  else
    clip.chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (asMusic ? !clip.music_ : !clip.chunk_) {
    log::warn("audio clip \"%s\" cannot be decoded (%s): it plays silently", clip.name().c_str(), Mix_GetError());
    clip.decodeFailed_ = true;
    return false;
  }
  // A clip with both forms must be listed just once: releaseClip erases a single entry, and a
  // second would be left pointing at a destroyed clip.
  if (std::find(decoded_.begin(), decoded_.end(), &clip) == decoded_.end()) decoded_.push_back(&clip);
  return true;
}

void Audio::applyVolume(int channel) {
  const Channel& c = channels_[static_cast<size_t>(channel)];
  // Scales to the mixer's integer range: a voice at 0.5 under a master of 0.5 gives 0.5 * 0.5 *
  // 128 = 32.
  Mix_Volume(channel, static_cast<int>(std::lround(clamp01(c.volume) * master_ * MIX_MAX_VOLUME)));
}

void Audio::applyMusicVolume() {
  Mix_VolumeMusic(static_cast<int>(std::lround(clamp01(music_.volume) * master_ * MIX_MAX_VOLUME)));
}

Audio::Voice Audio::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  if (!open_ || !clip || !decode(*clip, false)) return kNoVoice;
  int channel = -1;
  // Takes the lowest idle channel. A paused channel still counts as playing, so its voice is not
  // displaced.
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
    if (!Mix_Playing(i)) {
      channel = i;
      break;
    }
  if (channel < 0) {
    log::debug("audio: all %zu channels busy, \"%s\" is skipped", channels_.size(), clip->name().c_str());
    return kNoVoice;
  }
  Channel& c = channels_[static_cast<size_t>(channel)];
  // The new serial makes older handles to this channel stale.
  c.serial = nextSerial_++;
  c.volume = std::isfinite(volume) ? clamp01(volume) : 0.0f;
  // This also drops the clip that last used the channel; a finished voice holds on to its clip
  // until then.
  c.clip = clip;
  // The volume is set before the channel starts, so a muted source never clicks.
  applyVolume(channel);
  // For effects the count means extra repeats, so 0 plays once and -1 loops forever.
  if (Mix_PlayChannel(channel, clip->chunk_, loop ? -1 : 0) < 0) {
    log::warn("audio clip \"%s\" cannot be played (%s)", clip->name().c_str(), Mix_GetError());
    c.clip.reset();
    return kNoVoice;
  }
  if (paused_) Mix_Pause(channel);
  return makeVoice(c.serial, channel);
}

Audio::Voice Audio::playMusic(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  // Decoding comes before the halt, so a clip that cannot be decoded leaves the current music
  // playing.
  if (!open_ || !clip || !decode(*clip, true)) return kNoVoice;
  // Stops the old stream before its clip is replaced below, as dropping the last reference frees
  // the data being streamed.
  Mix_HaltMusic();
  music_.serial = nextSerial_++;
  music_.volume = std::isfinite(volume) ? clamp01(volume) : 0.0f;
  music_.clip = clip;
  applyMusicVolume();
  // For music the count means total plays, so once is 1 here, not 0.
  if (Mix_PlayMusic(clip->music_, loop ? -1 : 1) != 0) {
    log::warn("audio clip \"%s\" cannot be played as music (%s)", clip->name().c_str(), Mix_GetError());
    music_.clip.reset();
    return kNoVoice;
  }
  if (paused_) Mix_PauseMusic();
  return makeVoice(music_.serial, kMusic);
}

// Splits a handle back up: 327683 gives channel 3 and serial 5. The voice is live only if the
// channel still carries that serial and is still playing; paused voices count as live.
int Audio::channelOf(Voice voice) const {
  if (!open_ || voice == kNoVoice) return -1;
  const int channel = static_cast<int>(voice & ((1u << kChannelBits) - 1));
  const uint64_t serial = voice >> kChannelBits;
  if (channel == kMusic) return music_.serial == serial && Mix_PlayingMusic() ? kMusic : -1;
  // A handle from before a close() may name a channel that a later open() did not allocate.
  // Serials are not restarted, so old handles cannot match new voices either.
  if (channel >= static_cast<int>(channels_.size())) return -1;
  if (channels_[static_cast<size_t>(channel)].serial != serial || !Mix_Playing(channel)) return -1;
  return channel;
}

void Audio::stop(Voice voice) {
  int channel = channelOf(voice);
  // Music is tested first because kMusic is positive too and would index far past channels_. A
  // stale handle gives -1 and does nothing.
  if (channel == kMusic) {
    Mix_HaltMusic();
    music_.clip.reset();
  } else if (channel >= 0) {
    Mix_HaltChannel(channel);
    channels_[static_cast<size_t>(channel)].clip.reset();
  }
}

void Audio::setVolume(Voice voice, float volume) {
  int channel = channelOf(voice);
  if (channel < 0) return;
  const float v = std::isfinite(volume) ? clamp01(volume) : 0.0f;
  if (channel == kMusic) {
    music_.volume = v;
    applyMusicVolume();
  } else {
    channels_[static_cast<size_t>(channel)].volume = v;
    applyVolume(channel);
  }
}

bool Audio::isActive(Voice voice) const { return channelOf(voice) >= 0; }

int Audio::mixerVolume(Voice voice) const {
  int channel = channelOf(voice);
  if (channel < 0) return -1;
  // Passing -1 reads the volume without changing it.
  return channel == kMusic ? Mix_VolumeMusic(-1) : Mix_Volume(channel, -1);
}

// Every voice turns inactive, but the clips stay referenced until their channel is used again or
// the mixer closes.
void Audio::stopAll() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
}

// Clips that hold no mixer copies, or lost them in close(), are not in the list and need nothing.
void Audio::releaseClip(const AudioClip& clip) {
  auto it = std::find(decoded_.begin(), decoded_.end(), &clip);
  if (it == decoded_.end()) return;
  decoded_.erase(it);
  // Freeing halts whatever still plays the clip.
  if (clip.chunk_) Mix_FreeChunk(clip.chunk_);
  if (clip.music_) Mix_FreeMusic(clip.music_);
  clip.chunk_ = nullptr;
  clip.music_ = nullptr;
}

}  // namespace engine
