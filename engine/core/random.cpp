/*
 * Produces repeatable random numbers with a PCG generator and keeps one generator per name. The
 * name's hash selects the sequence, so draws from one stream leave the others unchanged.
 */
#include "engine/core/random.h"

namespace engine {

Random::Random(uint64_t seed, uint64_t stream) {
  // The increment must be odd for the generator to reach its full period.
  increment_ = (stream << 1u) | 1u;
  state_ = 0;
  nextU32();
  state_ += seed;
  nextU32();
}

uint32_t Random::nextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// hi is excluded. A span of 10 gives the limit 4294967290, so the top 6 raw values are redrawn.
int32_t Random::range(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (0x100000000ULL / span) * span;
  uint64_t r;
  do {
    r = nextU32();
  } while (r >= limit);
  return static_cast<int32_t>(lo + static_cast<int64_t>(r % span));
}

// Both 0 and 1 can come out, so the float range can return hi.
float Random::value() { return static_cast<float>(nextU32() / 4294967295.0); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

namespace {
uint64_t hashName(std::string_view name) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}
}  // namespace

void RandomStreams::reseed(uint64_t seed) {
  seed_ = seed;
  for (auto& [name, random] : streams_) random = Random(seed_, hashName(name));
}

Random& RandomStreams::stream(std::string_view name) {
  auto it = streams_.find(name);
  // A stream first requested after reseed starts exactly like one that reseed restarted.
  if (it == streams_.end()) it = streams_.emplace(std::string(name), Random(seed_, hashName(name))).first;
  return it->second;
}

}  // namespace engine
