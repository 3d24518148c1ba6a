/*
 * Turns JSON clip text into keyed tracks and samples those tracks at a given time. parse() turns
 * text into JSON and fromJson() runs a ClipReader over it, which stops at the first error; that
 * message is logged and the caller gets nullptr. The registered resource loader goes through
 * parse() too, so clips loaded by path obey the same rules. Sampling relies on what the reader
 * ensures: a key list is either empty or strictly increasing in time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Finds the segment around `time` in keys sorted by time.
template <class Key>
size_t segmentAfter(const std::vector<Key>& keys, float time) {
  // The first key later than `time`: 0 means before the first key, keys.size() means at or past
  // the last. With keys at 0 and 0.3, time 0.1 gives 1 and time 0.3 gives 2.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<size_t>(it - keys.begin());
}

class ClipReader {
 public:
  explicit ClipReader(std::string file) : file_(std::move(file)) {}

  std::shared_ptr<AnimationClip> read(const Json& json) {
    if (!json.is_object()) return fail("", "a clip must be a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = file_;
    for (const auto& [key, value] : json.items())
      if (key != "length" && key != "loop" && key != "tracks") return fail("", "unknown member \"" + key + "\"");
    if (json.contains("loop")) {
      if (!json["loop"].is_boolean()) return fail("", "\"loop\" must be true or false");
      clip->loop = json["loop"].get<bool>();
    }
    float length = 0;
    if (json.contains("length")) {
      // The negated comparison turns down NaN as well as negative numbers.
      if (!json["length"].is_number() || !(json["length"].get<float>() >= 0))
        return fail("", "\"length\" must be a number of seconds, at least 0");
      length = json["length"].get<float>();
    }
    if (!json.contains("tracks") || !json["tracks"].is_array()) return fail("", "\"tracks\" must be an array");
    const Json& tracks = json["tracks"];
    for (size_t i = 0; i < tracks.size(); ++i) {
      const Json& t = tracks[i];
      std::string where = "track " + std::to_string(i);
      if (!t.is_object() || !t.contains("path") || !t["path"].is_string())
        return fail(where, "each track needs a \"path\" string");
      AnimationTrack track;
      track.path = t["path"].get<std::string>();
      where += " (\"" + track.path + "\")";
      for (const auto& [key, value] : t.items())
        if (key != "path" && key != "position" && key != "rotation" && key != "scale")
          return fail(where, "unknown member \"" + key + "\"");
      if (!readKeys(t, "position", where, track.position)) return nullptr;
      if (!readKeys(t, "scale", where, track.scale)) return nullptr;
      std::vector<AnimationTrack::VecKey> euler;
      if (!readKeys(t, "rotation", where, euler)) return nullptr;
      // Euler angles become quaternions once, at load, so playback only has to slerp.
      for (const auto& k : euler) track.rotation.push_back({k.time, Quat::euler(k.value)});
      // The length grows to cover the last key: "length" 0.2 with a last key at 0.6 gives 0.6.
      // Without it, wrap() would cut off the later keys.
      for (const auto* keys : {&track.position, &track.scale, &euler})
        if (!keys->empty()) length = std::max(length, keys->back().time);
      clip->tracks.push_back(std::move(track));
    }
    clip->length = length;
    return clip;
  }

  const std::string& error() const { return error_; }

 private:
  // Returns a null clip so that read() can report and leave in one statement.
  std::shared_ptr<AnimationClip> fail(const std::string& where, const std::string& message) {
    error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + message;
    return nullptr;
  }

  bool readKeys(const Json& track, const char* channel, const std::string& where,
                std::vector<AnimationTrack::VecKey>& out) {
    // A missing channel is fine and leaves `out` empty, which the animator takes as "not
    // animated". A channel that is present but has no keys is an error.
    if (!track.contains(channel)) return true;
    const Json& keys = track[channel];
    std::string what = where + ": " + channel;
    if (!keys.is_array() || keys.empty()) {
      fail(what, "must be a non-empty array of [time, x, y, z] keys");
      return false;
    }
    for (size_t k = 0; k < keys.size(); ++k) {
      const Json& key = keys[k];
      bool ok = key.is_array() && key.size() == 4;
      for (size_t c = 0; ok && c < 4; ++c) ok = key[c].is_number() && std::isfinite(key[c].get<float>());
      if (!ok) {
        fail(what + " key " + std::to_string(k), "must be [time, x, y, z] with finite numbers");
        return false;
      }
      float time = key[0].get<float>();
      // Strictly increasing times keep the divisor in sample() above zero; two keys at 0.3 are
      // refused.
      if (time < 0 || (!out.empty() && time <= out.back().time)) {
        fail(what + " key " + std::to_string(k), "times must start at 0 or later and increase");
        return false;
      }
      out.push_back({time, {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()}});
    }
    return true;
  }

  std::string file_;
  std::string error_;
};

std::shared_ptr<AnimationClip> loadFromResources(Resources& resources, std::string_view path) {
  auto text = resources.readText(path);
  if (!text) return nullptr;
  return AnimationClip::parse(*text, std::string(path));
}

// Registers the loader during static initialization, before resources are asked for a clip by
// type.
const bool kLoaderRegistered = [] {
  Resources::registerLoader<AnimationClip>(loadFromResources);
  return true;
}();

}  // namespace

// `keys` must not be empty. Times outside the keys hold the nearest end value; between keys at 0
// and 0.3, time 0.1 blends one third of the way.
Vec3 AnimationTrack::sample(const std::vector<VecKey>& keys, float time) {
  size_t i = segmentAfter(keys, time);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const VecKey& a = keys[i - 1];
  const VecKey& b = keys[i];
  return lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

Quat AnimationTrack::sample(const std::vector<RotKey>& keys, float time) {
  size_t i = segmentAfter(keys, time);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const RotKey& a = keys[i - 1];
  const RotKey& b = keys[i];
  return slerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

float AnimationClip::wrap(float time) const {
  // An empty or single-pose clip has length 0, and fmod by 0 would give NaN.
  if (!(length > 0)) return 0;
  if (!loop) return std::clamp(time, 0.0f, length);
  float t = std::fmod(time, length);
  // fmod keeps the sign of `time`, which is negative when playing backwards: with length 0.6, time
  // -0.1 becomes 0.5.
  return t < 0 ? t + length : t;
}

std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view text, std::string file, std::string* error) {
  std::string message;
  auto json = parseJsonText(text, file, &message);
  if (!json) {
    log::error("animation clip %s", message.c_str());
    if (error) *error = message;
    return nullptr;
  }
  return fromJson(*json, std::move(file), error);
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& json, std::string file, std::string* error) {
  // `file` is moved into the reader, which puts it in front of each message and uses it as the
  // clip's name.
  ClipReader reader(std::move(file));
  auto clip = reader.read(json);
  if (!clip) {
    log::error("animation clip %s", reader.error().c_str());
    if (error) *error = reader.error();
  }
  return clip;
}

std::shared_ptr<const AnimationClip> loadAnimationClip(std::string_view path, Resources& resources) {
  (void)kLoaderRegistered;
  return resources.load<AnimationClip>(path);
}

}  // namespace engine
