// Timed pointer scripts: building, parsing and pumping into a Pointer.
#include "engine/input/scripted_pointer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {

// Keeps steps_ sorted by time, which pump() relies on to stop at the first step not yet due. A
// negative or non-finite time becomes 0.
void ScriptedPointer::add(double at, PointerEvent::Kind kind, Vec2 position) {
  if (!std::isfinite(at) || at < 0) at = 0;
  Step step{at, {kind, position}};
  // upper_bound keeps steps with equal times in the order they were added.
  auto it = std::upper_bound(steps_.begin(), steps_.end(), at,
                             [](double t, const Step& s) { return t < s.at; });
  // Taken before the insert, which invalidates the iterator. With steps at 0, 1, 2 and next_ at 2,
  // adding one at 0.5 gives index 1, so next_ becomes 3 and still points at the step for 2. Adding
  // one at 1 gives index 2, so it plays at the next pump.
  size_t index = static_cast<size_t>(it - steps_.begin());
  steps_.insert(it, step);
  // A step inserted before the cursor would never play.
  if (index < next_) ++next_;
}

ScriptedPointer& ScriptedPointer::press(double at, Vec2 position) {
  add(at, PointerEvent::Kind::Press, position);
  return *this;
}

ScriptedPointer& ScriptedPointer::move(double at, Vec2 position) {
  add(at, PointerEvent::Kind::Move, position);
  return *this;
}

ScriptedPointer& ScriptedPointer::release(double at, Vec2 position) {
  add(at, PointerEvent::Kind::Release, position);
  return *this;
}

// Builds a press, evenly spaced moves and a release. In seconds, at 1 with duration 0.8 and 4
// steps, the moves fall at 1.2, 1.4, 1.6 and 1.8 and the release at 2.0.
ScriptedPointer& ScriptedPointer::drag(double at, Vec2 from, Vec2 to, double duration, int steps) {
  if (steps < 1) steps = 1;
  if (!std::isfinite(duration) || duration < 0) duration = 0;
  press(at, from);
  for (int i = 1; i <= steps; ++i) {
    // Starts at 1/steps because the press already covers the start point, and ends at 1, so the
    // last move lands on the target.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Vec2 p = from + (to - from) * t;
    // In frame scripts, round to whole frames so each move lands in its own frame.
    double when = at + duration * t;
    if (clock_ == Clock::Frames) when = std::round(when);
    move(when, p);
  }
  // One interval after the last move, so a frame can show the pointer held at the target before
  // the drag ends. A duration of 0 in seconds puts the release at the press time.
  double releaseAt = at + duration + duration / steps;
  // Rounding can swallow that interval: from frame 0 with duration 2 and 8 steps, 2.25 rounds to
  // 2, the frame of the last move, so the release is pushed to frame 3.
  if (clock_ == Clock::Frames) releaseAt = std::max(std::round(releaseAt), std::round(at + duration) + 1);
  release(releaseAt, to);
  return *this;
}

// Both steps share one time, and add() keeps equal times in call order, so the press is applied
// before the release and one frame reports both.
ScriptedPointer& ScriptedPointer::tap(double at, Vec2 position) {
  press(at, position);
  release(at, position);
  return *this;
}

// Clearing started_ makes the next pump() take a new start time, so the script replays from its
// beginning.
void ScriptedPointer::rewind() {
  next_ = 0;
  started_ = false;
}

// The first call fixes the start, so steps at time 0 play in that same frame. A long frame queues
// every step that has come due, in order; none is skipped. The frame number must not fall below
// startFrame_, since the subtraction is unsigned.
void ScriptedPointer::pump(Pointer& pointer, double realTime, uint64_t frame) {
  if (!started_) {
    started_ = true;
    startTime_ = realTime;
    startFrame_ = frame;
  }
  // A small tolerance: real time is a sum of float frame times.
  const double now = clock_ == Clock::Seconds ? realTime - startTime_ + 1e-6
                                              : static_cast<double>(frame - startFrame_);
  while (next_ < steps_.size() && steps_[next_].at <= now) pointer.queue(steps_[next_++].event);
}

namespace {

bool readPosition(const nlohmann::json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  // Checked after the conversion because a finite JSON number such as 1e300 does not fit a float.
  // On failure the output may already have been overwritten.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

// One bad event rejects the whole script: the error is logged and no partial script is returned.
std::optional<ScriptedPointer> ScriptedPointer::fromJson(std::string_view text, std::string_view name) {
  const std::string file(name);
  auto parsed = parseJsonText(text, file, nullptr);
  // A failed parse becomes a JSON null, so it ends in the same object check as a valid document of
  // another type.
  nlohmann::json root = parsed ? std::move(*parsed) : nlohmann::json();
  if (!root.is_object()) {
    log::error("pointer script \"%s\": not a JSON object", file.c_str());
    return std::nullopt;
  }
  Clock clock = Clock::Seconds;
  if (auto it = root.find("clock"); it != root.end()) {
    if (*it == "seconds") {
      clock = Clock::Seconds;
    } else if (*it == "frames") {
      clock = Clock::Frames;
    } else {
      log::error("pointer script \"%s\": \"clock\" must be \"seconds\" or \"frames\"", file.c_str());
      return std::nullopt;
    }
  }
  auto events = root.find("events");
  if (events == root.end() || !events->is_array()) {
    log::error("pointer script \"%s\": \"events\" must be a list", file.c_str());
    return std::nullopt;
  }
  // The clock has to be known before events are added, because drag() rounds its times by it.
  ScriptedPointer script(clock);
  for (size_t i = 0; i < events->size(); ++i) {
    const nlohmann::json& e = (*events)[i];
    auto fail = [&](const char* what) {
      log::error("pointer script \"%s\": events[%zu]: %s", file.c_str(), i, what);
      return std::nullopt;
    };
    if (!e.is_object()) return fail("not an object");
    auto at = e.find("at");
    // Stricter than add(), which would quietly turn a bad time into 0.
    if (at == e.end() || !at->is_number() || !std::isfinite(at->get<double>()) || at->get<double>() < 0)
      return fail("\"at\" must be a number >= 0");
    double when = at->get<double>();
    Vec2 p;
    // The first key found in this order wins: an event with both "press" and "move" only presses.
    if (auto it = e.find("press"); it != e.end()) {
      if (!readPosition(*it, p)) return fail("\"press\" must be [x, y]");
      script.press(when, p);
    } else if (auto it = e.find("move"); it != e.end()) {
      if (!readPosition(*it, p)) return fail("\"move\" must be [x, y]");
      script.move(when, p);
    } else if (auto it = e.find("release"); it != e.end()) {
      if (!readPosition(*it, p)) return fail("\"release\" must be [x, y]");
      script.release(when, p);
    } else if (auto it = e.find("tap"); it != e.end()) {
      if (!readPosition(*it, p)) return fail("\"tap\" must be [x, y]");
      script.tap(when, p);
    } else if (auto it = e.find("drag"); it != e.end()) {
      Vec2 from, to;
      if (!it->is_object() || !it->contains("from") || !it->contains("to") || !readPosition((*it)["from"], from) ||
          !readPosition((*it)["to"], to))
        return fail("\"drag\" needs \"from\": [x, y] and \"to\": [x, y]");
      double duration = 0;
      if (auto d = it->find("duration"); d != it->end()) {
        if (!d->is_number() || !std::isfinite(d->get<double>()) || d->get<double>() < 0)
          return fail("\"duration\" must be a number >= 0");
        duration = d->get<double>();
      }
      int steps = 8;
      if (auto n = it->find("steps"); n != it->end()) {
        // The range is tested at 64 bits before narrowing to int, so a huge value cannot wrap into
        // an accepted one.
        if (!n->is_number_integer() || n->get<int64_t>() < 1 || n->get<int64_t>() > 10000)
          return fail("\"steps\" must be a whole number from 1 to 10000");
        steps = static_cast<int>(n->get<int64_t>());
      }
      script.drag(when, from, to, duration, steps);
    } else {
      return fail("needs one of \"press\", \"move\", \"release\", \"tap\", \"drag\"");
    }
  }
  return script;
}

// The path doubles as the script's name in the log messages of fromJson().
std::optional<ScriptedPointer> ScriptedPointer::load(Resources& resources, std::string_view path) {
  auto text = resources.readText(path);
  if (!text) return std::nullopt;  // readText has logged the missing file
  return fromJson(*text, path);
}

}  // namespace engine
