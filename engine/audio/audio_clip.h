// A sound as a resource: the file's bytes (WAV or Ogg Vorbis), what its
// header says (rate, channels, length), and the mixer's decoded copy, made
// when first played with the device open. The length comes from the header,
// so it is known in silent runs too (the game times sources by it).
//
// Resources::load<AudioClip>("Audio/button") finds Audio/button.wav or .ogg
// once registerAudioComponents() has registered the loader. A missing or
// broken file logs its path and gives nullptr; playing nullptr is silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class Resources;

class AudioClip {
 public:
  enum class Format : uint8_t { Wav, Ogg };

  // Parses the header of a WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis
  // file. `name` goes into log lines. Bad data logs and gives nullptr.
  static std::shared_ptr<AudioClip> fromBytes(std::vector<uint8_t> bytes, std::string name);
  // The resource loader: `path` without extension under the assets root.
  static std::shared_ptr<AudioClip> load(Resources& resources, std::string_view path);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& name() const { return name_; }
  Format format() const { return format_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  uint64_t frames() const { return frames_; }
  // Seconds of sound.
  float length() const { return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frames_) / sampleRate_) : 0; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  friend class Audio;
  AudioClip() = default;

  std::string name_;
  std::vector<uint8_t> bytes_;
  Format format_ = Format::Wav;
  int sampleRate_ = 0;
  int channels_ = 0;
  uint64_t frames_ = 0;

  // The mixer's copies, owned by the clip and made by Audio on first use.
  // Mutable: decoding is a cache, not a change of the resource.
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable _Mix_Music* music_ = nullptr;
  mutable bool decodeFailed_ = false;  // logged once, then silent
};

}  // namespace engine
