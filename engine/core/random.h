// Seedable random streams. Each concern (game rules, effects, the simulated
// ads SDK, the autoplay driver) draws from its own stream, so that a replay by
// seed stays the same when an effect draws more or fewer numbers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// PCG32: small, fast, and the same sequence on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);

  uint32_t nextU32();
  // Integer in [lo, hi); returns lo when the range is empty.
  int32_t range(int32_t lo, int32_t hi);
  // Float in [lo, hi] (both ends reachable).
  float range(float lo, float hi);
  // Float in [0, 1].
  float value();

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

class RandomStreams {
 public:
  explicit RandomStreams(uint64_t seed = 1) : seed_(seed) {}

  // Reseeds every stream, those already handed out included.
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  // The stream of that name, created on first use from the seed and the name.
  Random& stream(std::string_view name);

 private:
  uint64_t seed_;
  std::map<std::string, Random, std::less<>> streams_;
};

}  // namespace engine
