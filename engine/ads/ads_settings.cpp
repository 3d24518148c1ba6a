// AdsSettings: one key table shared by the JSON file and the overrides.
#include "engine/ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Copies out the text between the first and last characters that are not blanks, tabs or line
// ends. All-blank text gives an empty string, which the number parsers below refuse.
std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

bool parseFloat(std::string_view text, float* out) {
  std::string s = trim(text);
  if (s.empty()) return false;
  // strtof follows the C locale, which the engine never changes.
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // The whole text must be used up, so "0.5s" fails: strtof stops at the s, one short of the end.
  // NaN is the one value unequal to itself. It has to be refused here, because the range
  // comparisons in apply are all false for it and would let it through.
  if (end != s.c_str() + s.size() || !(v == v)) return false;
  *out = v;
  return true;
}

bool parseInt(std::string_view text, long long* out) {
  std::string s = trim(text);
  // from_chars accepts no leading blanks, hence the trim, and reports a number too large for long
  // long as an error. The test on p refuses leftovers, as in "7x".
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool parseBool(std::string_view text, bool* out) {
  std::string s = trim(text);
  // The comma operator stores the parsed value in out and then returns true, meaning the word was
  // recognised. Matching is case-sensitive, so "True" is refused.
  if (s == "1" || s == "true" || s == "yes" || s == "on") return *out = true, true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return *out = false, true;
  return false;
}

// Entries gather in a local list, so one unknown word leaves *out untouched. On success the new
// list replaces the old one rather than adding to it, and blank text therefore clears a script.
bool parseScript(std::string_view text, std::initializer_list<std::string_view> allowed, std::vector<std::string>* out) {
  std::vector<std::string> entries;
  size_t start = 0;
  std::string s(text);
  // With "fail, ok" (8 characters) the first comma is at 4 and gives "fail"; start becomes 5, no
  // comma follows, so the rest gives "ok"; start becomes 9 and the loop ends. Blank entries, as in
  // "fail,,ok", are skipped.
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    std::string entry = trim(std::string_view(s).substr(start, comma - start));
    if (!entry.empty()) {
      bool known = false;
      for (auto a : allowed) known = known || entry == a;
      if (!known) return false;
      entries.push_back(entry);
    }
    start = comma + 1;
  }
  *out = std::move(entries);
  return true;
}

}  // namespace

// These names are also the prefixes that apply compares keys with, so changing one changes the
// accepted settings keys as well as the log text.
const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

// Matches the key exactly, parses the value into a local and assigns the field only after the
// checks pass. The bad helper logs and returns false, so a rejected value can be reported and
// returned in one expression.
bool AdsSettings::apply(std::string_view key, std::string_view value, std::string_view source) {
  auto bad = [&](const char* expected) {
    log::warn("ads settings (%.*s): \"%.*s\" = \"%.*s\" is not %s; the setting stays as it was",
              static_cast<int>(source.size()), source.data(), static_cast<int>(key.size()), key.data(),
              static_cast<int>(value.size()), value.data(), expected);
    return false;
  };
  // Accepts up to 3600 seconds. Countdowns pass positive = true, so 0 is refused for them but
  // allowed for latencies and delays.
  auto seconds = [&](float* field, bool positive) {
    float v = 0;
    if (!parseFloat(value, &v) || v < 0 || (positive && v == 0) || v > 3600)
      return bad(positive ? "a number of seconds above 0" : "a number of seconds, 0 or more");
    *field = v;
    return true;
  };

  auto share = [&](float* field) {
    float v = 0;
    if (!parseFloat(value, &v) || v < 0 || v > 1) return bad("a number from 0 to 1");
    *field = v;
    return true;
  };
  if (key == "fillRate") return share(&fillRate);
  if (key == "showFailRate") return share(&showFailRate);
  if (key == "lateRate") return share(&lateRate);
  if (key == "loadLatency") return seconds(&loadLatency, false);
  if (key == "initLatency") return seconds(&initLatency, false);
  if (key == "lateDelay") return seconds(&lateDelay, false);
  if (key == "rewardedCountdown") return seconds(&rewardedCountdown, true);
  if (key == "interstitialCountdown") return seconds(&interstitialCountdown, true);
  if (key == "interstitialCloseAfter") return seconds(&interstitialCloseAfter, false);
  if (key == "seed") {
    long long v = 0;
    // Parsing is signed, so the largest accepted seed is that of long long, half the range of the
    // uint64_t field.
    if (!parseInt(value, &v) || v < 0) return bad("a whole number, 0 or more");
    seed = static_cast<uint64_t>(v);
    return true;
  }
  if (key == "rewardAmount") {
    long long v = 0;
    if (!parseInt(value, &v) || v < 0 || v > 1000000) return bad("a whole number from 0 to 1000000");
    rewardAmount = static_cast<int>(v);
    return true;
  }
  if (key == "rewardType") {
    // Any text is accepted, even an empty one; only the surrounding blanks go.
    rewardType = trim(value);
    return true;
  }
  if (key == "autoClose") {
    bool v = false;
    if (!parseBool(value, &v)) return bad("true or false");
    autoClose = v;
    return true;
  }

  // Only the first dot splits the key: "rewarded.load" gives format "rewarded" and what "load". An
  // unknown format or an unknown second part falls out of the loop to the warning at the end.
  size_t dot = key.find('.');
  if (dot != std::string_view::npos) {
    std::string_view format = key.substr(0, dot), what = key.substr(dot + 1);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
      if (format != adFormatName(f)) continue;
      AdFormatScripts& s = scriptsFor(f);
      // bad runs only when parsing fails, and its false then becomes the result.
      if (what == "load") return parseScript(value, {"ok", "fail"}, &s.load) || bad("a list of ok and fail");
      if (what == "show")
        return parseScript(value, {"ok", "fail", "openfail"}, &s.show) || bad("a list of ok, fail and openfail");
      if (what == "duplicates")
        return parseScript(value, {"none", "reward", "closed", "both"}, &s.duplicates) ||
               bad("a list of none, reward, closed and both");
      if (what == "late") return parseScript(value, {"none", "reward"}, &s.late) || bad("a list of none and reward");
    }
  }
  log::warn("ads settings (%.*s): unknown key \"%.*s\", ignored", static_cast<int>(source.size()), source.data(),
            static_cast<int>(key.size()), key.data());
  return false;
}

bool AdsSettings::applyOverride(std::string_view keyValue, std::string_view source) {
  size_t eq = keyValue.find('=');
  if (eq == std::string_view::npos) {
    log::warn("ads settings (%.*s): \"%.*s\" is not key=value, ignored", static_cast<int>(source.size()), source.data(),
              static_cast<int>(keyValue.size()), keyValue.data());
    return false;
  }
  // The split is at the first '=', so "rewardType=a=b" sets the type to "a=b". The key is trimmed
  // here because apply compares it exactly; the value is trimmed by the parsers.
  return apply(trim(keyValue.substr(0, eq)), keyValue.substr(eq + 1), source);
}

bool AdsSettings::applyJson(std::string_view text, std::string_view source) {
  auto parsed = parseJsonText(text, std::string(source), nullptr);
  // A failed parse becomes a null JSON value, so broken text and a valid non-object both end in
  // the check below.
  nlohmann::json json = parsed ? std::move(*parsed) : nlohmann::json();
  if (!json.is_object()) {
    log::warn("ads settings: %.*s is not a JSON object; the defaults stay", static_cast<int>(source.size()),
              source.data());
    return false;
  }
  // Every member becomes a key=value; nested objects give "format.what" keys.
  auto valueText = [](const nlohmann::json& v) -> std::string {
    if (v.is_string()) return v.get<std::string>();
    // An array is joined into the comma list that parseScript reads: ["fail","ok"] becomes
    // "fail,ok", and an empty array becomes empty text, which clears the script.
    if (v.is_array()) {
      std::string joined;
      for (const auto& item : v) {
        if (!joined.empty()) joined += ',';
        joined += item.is_string() ? item.get<std::string>() : jsonExcerpt(item);
      }
      return joined;
    }
    return jsonExcerpt(v);
  };
  for (const auto& [key, value] : json.items()) {
    if (value.is_object()) {
      // Only one level is unfolded: {"rewarded": {"load": "ok"}} arrives as "rewarded.load". The
      // results are not collected, so one bad member does not stop the others or change the return
      // value.
      for (const auto& [inner, innerValue] : value.items()) apply(key + "." + inner, valueText(innerValue), source);
    } else {
      apply(key, valueText(value), source);
    }
  }
  return true;
}

AdsSettings AdsSettings::load(const std::filesystem::path& file, const std::vector<std::string>& overrides) {
  AdsSettings settings;
  std::error_code ec;
  // The error_code form of exists reports a failed lookup as false instead of throwing, so the
  // defaults then stay without a log line.
  if (!file.empty() && std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in)
      settings.applyJson(text.str(), file.string());
    else
      log::warn("ads settings: cannot read %s; the defaults stay", file.c_str());
  }
  // Overrides run last and so win over the file; when a key is repeated, the last valid value
  // stands.
  for (const auto& o : overrides) settings.applyOverride(o);
  return settings;
}

}  // namespace engine
