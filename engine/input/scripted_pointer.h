// A pointer driven by a timed script instead of a hand: tests and the
// autoplay bot use it. Its events go through the same Pointer queue as the
// platform's, so game code cannot tell them apart.
//
// Times are counted from the first frame the script is pumped in, either in
// seconds of real time (an advert's time scale of 0 does not stall it) or in
// frames. Positions are pointer pixels (bottom-left origin).
//
// JSON form:
//   { "clock": "seconds" | "frames",
//     "events": [
//       { "at": 0.5, "press": [540, 300] },
//       { "at": 0.6, "move": [560, 420] },
//       { "at": 0.7, "release": [560, 420] },
//       { "at": 1.0, "drag": { "from": [540, 300], "to": [540, 900],
//                              "duration": 0.4, "steps": 8 } } ] }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/pointer.h"

namespace engine {

class Resources;

class ScriptedPointer {
 public:
  enum class Clock : uint8_t { Seconds, Frames };

  struct Step {
    double at = 0;  // seconds or frames from the start, per the clock
    PointerEvent event;
  };

  explicit ScriptedPointer(Clock clock = Clock::Seconds) : clock_(clock) {}

  Clock clock() const { return clock_; }

  // Building a script; steps may be added in any order (they are kept sorted,
  // equal times in the order added).
  ScriptedPointer& press(double at, Vec2 position);
  ScriptedPointer& move(double at, Vec2 position);
  ScriptedPointer& release(double at, Vec2 position);
  // Press at `from`, `steps` evenly spaced moves reaching `to` after
  // `duration`, and the release at `to` one step later, so that the last move
  // is still seen while the button is held. steps < 1 counts as 1.
  ScriptedPointer& drag(double at, Vec2 from, Vec2 to, double duration, int steps = 8);
  // A press and a release at the same place and time: both land in one frame.
  ScriptedPointer& tap(double at, Vec2 position);

  // Parses the JSON form above. `name` is used in log lines. Bad input logs
  // the name and the entry and gives nothing.
  static std::optional<ScriptedPointer> fromJson(std::string_view text, std::string_view name);
  // The same from a resource path ("Scripts/Autoplay" → Scripts/Autoplay.json).
  static std::optional<ScriptedPointer> load(Resources& resources, std::string_view path);

  // Queues every step that is due into `pointer`. `realTime` is the scene's
  // real time and `frame` its frame number; the first call fixes the start.
  void pump(Pointer& pointer, double realTime, uint64_t frame);
  // Starts over from the first step at the next pump.
  void rewind();

  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  void add(double at, PointerEvent::Kind kind, Vec2 position);

  Clock clock_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool started_ = false;
  double startTime_ = 0;
  uint64_t startFrame_ = 0;
};

}  // namespace engine
