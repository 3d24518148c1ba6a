// Settings of the simulated mobile ads SDK: how often adverts fill, how long
// they take, scripted outcomes, and how the advert panel behaves.
//
// Where they come from: a JSON file, by convention "ads_sdk.json" in the data
// folder (a developer's own machine setting, not shipped content), then
// command-line style overrides "key=value" on top (the app's "--ads" options).
// Both go through the same keys:
//
//   fillRate=0.8              chance that a load fills, 0..1
//   showFailRate=0            chance that a show fails (half of those after
//                             the opening), where no show script says
//   lateRate=0                chance that the reward comes after the close,
//                             where no late script says
//   loadLatency=0.5           seconds of real time from load to its event
//   initLatency=0.1           seconds from initialise to its completion
//   seed=7                    the SDK's own random stream
//   autoClose=true            close full-screen adverts when their countdown ends
//   rewardedCountdown=5       seconds until the reward (and the close button)
//   interstitialCountdown=5   seconds the interstitial counts down
//   interstitialCloseAfter=3  seconds until an interstitial may be closed
//   lateDelay=0.5             how late a "late" event comes after the close
//   rewardAmount=1  rewardType=coins
//   <format>.load=fail,fail,ok        outcomes of the next loads, then fillRate
//   <format>.show=ok,fail,openfail    outcomes of the next shows, then ok
//                                     (openfail: opening, then failed to show)
//   <format>.duplicates=none,reward   per show: none, reward, closed or both
//                                     are delivered twice
//   <format>.late=none,reward         per show: reward comes after the close
// with <format> one of banner, interstitial, rewarded. In JSON the same keys
// nest: {"rewarded": {"load": "fail,ok"}}; scripts may also be arrays.
// A bad value is logged (naming the source and key) and the default stays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
const char* adFormatName(AdFormat format);

struct AdFormatScripts {
  std::vector<std::string> load;        // "ok" | "fail"
  std::vector<std::string> show;        // "ok" | "fail"
  std::vector<std::string> duplicates;  // "none" | "reward" | "closed" | "both"
  std::vector<std::string> late;        // "none" | "reward"
};

struct AdsSettings {
  static constexpr const char* kFileName = "ads_sdk.json";

  float fillRate = 1.0f;
  float showFailRate = 0;
  float lateRate = 0;
  float loadLatency = 0.5f;
  float initLatency = 0.1f;
  uint64_t seed = 1;
  bool autoClose = false;
  float rewardedCountdown = 5.0f;
  float interstitialCountdown = 5.0f;
  float interstitialCloseAfter = 3.0f;
  float lateDelay = 0.5f;
  int rewardAmount = 1;
  std::string rewardType = "coins";
  AdFormatScripts scripts[3];

  AdFormatScripts& scriptsFor(AdFormat f) { return scripts[static_cast<int>(f)]; }
  const AdFormatScripts& scriptsFor(AdFormat f) const { return scripts[static_cast<int>(f)]; }

  // Applies one "key=value"; false (logged, naming `source`) when the key is
  // unknown or the value bad.
  bool applyOverride(std::string_view keyValue, std::string_view source = "override");
  bool apply(std::string_view key, std::string_view value, std::string_view source);
  // Applies a JSON text; false when it is not a JSON object (logged). Bad
  // members are logged and skipped, the rest applies.
  bool applyJson(std::string_view text, std::string_view source);

  // Defaults, then the file when it exists (a missing file is fine), then the
  // overrides in order.
  static AdsSettings load(const std::filesystem::path& file, const std::vector<std::string>& overrides = {});
  // <data folder>/ads_sdk.json
  static std::filesystem::path defaultFile(const std::filesystem::path& dataFolder) { return dataFolder / kFileName; }
};

}  // namespace engine
