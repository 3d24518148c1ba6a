// The device and application fields of a house-ad request, each already
// escaped for a query: every byte outside the unreserved set becomes %XX (a
// blank is %20, and "&", "=" or "/" inside a value cannot split the query).
#pragma once
#include <string>
#include <string_view>

namespace HxAds {

struct TrafficInfo {
  static std::string UrlEncode(std::string_view text);

  static std::string OS();
  static std::string DeviceModel();
  // The advertising identifier; empty until the plug-in has fetched it.
  static std::string Idfa();
  static std::string DeviceId();
  static std::string AppName();
  static std::string Bundle();
  static std::string AppVersion();
};

}  // namespace HxAds
