// Audio clip headers (WAV chunks, Ogg Vorbis pages) and the resource loader.
#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t le64(const uint8_t* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

struct Header {
  int rate = 0;
  int channels = 0;
  uint64_t frames = 0;
};

// RIFF/WAVE: walk the chunks for "fmt " and "data". Returns an error or nullptr.
const char* readWav(const std::vector<uint8_t>& b, Header& h) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF/WAVE file";
  size_t pos = 12;
  int bits = 0;
  bool haveFormat = false;
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    uint64_t size = le32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > b.size()) return "truncated format chunk";
      uint16_t tag = le16(b.data() + body);
      h.channels = le16(b.data() + body + 2);
      h.rate = static_cast<int>(le32(b.data() + body + 4));
      bits = le16(b.data() + body + 14);
      // 0xFFFE (extensible) carries PCM or float in its sub-format; the mixer decodes both.
      if (tag != 1 && tag != 3 && tag != 0xFFFE) return "not PCM or float samples";
      if (h.channels < 1 || h.channels > 8 || h.rate < 1000 || h.rate > 384000) return "bad channel count or rate";
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "bad sample size";
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return "data before format";
      // A streamed writer may leave the size unset; trust the file's end then.
      uint64_t available = b.size() - body;
      if (size > available) size = available;
      h.frames = size / (static_cast<uint64_t>(h.channels) * (bits / 8));
      return nullptr;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return haveFormat ? "no data chunk" : "no format chunk";
}

// Ogg Vorbis: the identification header gives the rate; the granule position
// of the last page is the length in frames.
const char* readOgg(const std::vector<uint8_t>& b, Header& h) {
  if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return "not an Ogg file";
  // First page: 27-byte header, segment table, then the packet.
  size_t segments = b[26];
  size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
    return "not Ogg Vorbis";
  h.channels = b[packet + 11];
  h.rate = static_cast<int>(le32(b.data() + packet + 12));
  if (h.channels < 1 || h.rate < 1000 || h.rate > 384000) return "bad channel count or rate";
  for (size_t pos = b.size() - 14 + 1; pos-- > 0;) {
    if (std::memcmp(b.data() + pos, "OggS", 4) == 0) {
      uint64_t granule = le64(b.data() + pos + 6);
      if (granule == UINT64_MAX) continue;  // a page with no finished packet
      h.frames = granule;
      return nullptr;
    }
  }
  return "no final page";
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::vector<uint8_t> bytes, std::string name) {
  Header h;
  Format format = Format::Wav;
  const char* error = nullptr;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    format = Format::Ogg;
    error = readOgg(bytes, h);
  } else {
    error = readWav(bytes, h);
  }
  if (error) {
    log::warn("audio clip \"%s\" cannot be read (%s): it plays silently", name.c_str(), error);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  clip->format_ = format;
  clip->sampleRate_ = h.rate;
  clip->channels_ = h.channels;
  clip->frames_ = h.frames;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::load(Resources& resources, std::string_view path) {
  const std::string name(path);
  if (!Resources::isSafePath(path)) {
    log::warn("audio clip path \"%s\" refused: it must be relative and stay inside the assets folder", name.c_str());
    return nullptr;
  }
  if (!resources.locate(path, {".wav", ".ogg"})) {
    log::warn("audio clip \"%s\" not found (no .wav or .ogg under %s): it plays silently", name.c_str(),
              resources.root().string().c_str());
    return nullptr;
  }
  auto bytes = resources.readBytes(path, {".wav", ".ogg"});
  if (!bytes) return nullptr;  // readBytes has said why
  return fromBytes(std::move(*bytes), name);
}

AudioClip::~AudioClip() { Audio::get().releaseClip(*this); }

}  // namespace engine
