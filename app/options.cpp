/*
 * Turns the argument list into Options in one pass from left to right, stopping at the first bad
 * argument. Values are converted and range-checked as they are met, and a repeated option keeps
 * its last value. Rules that span several options wait until the pass is over.
 */
#include "app/options.h"

#include <charconv>

namespace app {
namespace {

// Succeeds only if the whole text is one number that fits T: "12x" stops at the x, so ptr is not
// end. Empty text, a leading space or plus sign, and overflow fail too.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The defaults in this text are written by hand, so keep them in step with Options and with the
// code that fills in unset levels and skill.
std::string usage() {
  return "Usage: answer-arena [options]\n"
         "  --headless          run without a window, at a fixed frame time\n"
         "  --frames N          stop after N frames\n"
         "  --frame-time S      seconds per headless frame (default 1/60; 1/240 to 1/10)\n"
         "  --seed S            seed every random stream with S (a replay by seed is the same)\n"
         "  --data-dir D        keep progress and logs in folder D (default: $XDG_DATA_HOME/answer-arena)\n"
         "  --account F         read the advert and house-ad account settings from JSON file F\n"
         "                      (default: account.json in the data folder; without one, development values)\n"
         "  --window WxH        window size in pixels (default 540x960)\n"
         "  --screenshot P      save the last frame as PNG file P (after --frames N, default 60)\n"
         "  --play              start the stored stage at once (as the main screen's start button does)\n"
         "  --autoplay          a bot plays the whole game through the same pointer drags and taps a player\n"
         "                      makes: the levels and every screen between them (shop and settings too)\n"
         "  --autoplay-levels-only\n"
         "                      the bot plays the levels only, the screens put aside (fast; for timings)\n"
         "  --levels N          with --autoplay: stop after N stages (default 10)\n"
         "  --skill S           with --autoplay: 0 to 1, how often the bot answers and aims right (default 0.8)\n"
         "  --help              show this text\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // Returns a copy of result, with the options read so far still set; callers must test error
  // before using them.
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value so the loop doesn't read it as an option. The next argument is taken
    // whatever it looks like: "--data-dir --play" names a folder "--play".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      int64_t n = 0;
      // n is signed, so "-5" parses and is then refused by the range test.
      if (!value(v) || !parseNumber(v, n) || n < 0) return fail("--frames needs a whole number of frames, 0 or more");
      o.frames = n;
    } else if (arg == "--seed") {
      if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number, 0 or more");
      // Tells an explicit "--seed 0" from the default 0.
      o.seedGiven = true;
    } else if (arg == "--frame-time") {
      double t = 0;
      // The 1e-9 margin admits rounded decimals: 0.004166666 is just under 1/240 but passes. The
      // negated test also refuses "nan", which parses but fails every comparison.
      if (!value(v) || !parseNumber(v, t) || !(t >= 1.0 / 240 - 1e-9 && t <= 0.1 + 1e-9))
        return fail("--frame-time needs seconds between 0.0041667 (1/240) and 0.1");
      o.frameTime = static_cast<float>(t);
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (arg == "--account") {
      if (!value(v) || v.empty()) return fail("--account needs a JSON file");
      o.accountFile = v;
    } else if (arg == "--window") {
      // For "540x960" x is 3, giving "540" and "960". The npos test must stay first, since it
      // guards both substr calls.
      size_t x = value(v) ? v.find('x') : std::string::npos;
      int w = 0, h = 0;
      if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 100 ||
          h < 100 || w > 8192 || h > 8192)
        return fail("--window needs a size like 540x960 (100 to 8192 pixels each way)");
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name for the PNG");
      o.screenshot = v;
    } else if (arg == "--play") {
      o.play = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--autoplay-levels-only") {
      // Implies --autoplay, so --levels and --skill are accepted with it.
      o.autoplay = true;
      o.levelsOnly = true;
    } else if (arg == "--levels") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 1) return fail("--levels needs a whole number of stages, 1 or more");
      o.levels = n;
    } else if (arg == "--skill") {
      double skill = 0;
      if (!value(v) || !parseNumber(v, skill) || !(skill >= 0 && skill <= 1)) return fail("--skill needs a number from 0 to 1");
      o.skill = static_cast<float>(skill);
    } else {
      // Options match as whole arguments, so "--levels=3" ends up here.
      return fail("unknown option \"" + arg + "\"");
    }
  }
  // Tested after the loop so that "--levels 3 --autoplay" works in either order.
  if ((o.levels || o.skillGiven()) && !o.autoplay)
    return fail("--levels and --skill go with --autoplay or --autoplay-levels-only");
  return result;
}

}  // namespace app
