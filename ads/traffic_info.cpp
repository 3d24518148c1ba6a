/*
 * Reads device and application values on each call and escapes them for a query. Nothing is
 * cached, so Idfa stops being empty as soon as the fetch has finished.
 */
#include "ads/traffic_info.h"

#include "ads/hx_manager.h"
#include "data/game_device.h"
#include "engine/device/device_services.h"
#include "engine/http/url_encode.h"

namespace HxAds {

// Apply it once per value: a second pass would turn the % of %20 into %25.
std::string TrafficInfo::UrlEncode(std::string_view text) { return engine::percentEncodeComponent(text); }

std::string TrafficInfo::OS() { return UrlEncode(GameDevice::Get().operatingSystem()); }
std::string TrafficInfo::DeviceModel() { return UrlEncode(GameDevice::Get().deviceModel()); }
std::string TrafficInfo::Idfa() { return UrlEncode(HxManager::GetGaid()); }
std::string TrafficInfo::DeviceId() { return UrlEncode(GameDevice::Get().deviceId()); }
std::string TrafficInfo::AppName() { return UrlEncode(GameDevice::Get().applicationName()); }
std::string TrafficInfo::Bundle() { return UrlEncode(GameDevice::Get().applicationId()); }
std::string TrafficInfo::AppVersion() { return UrlEncode(GameDevice::Get().applicationVersion()); }

}  // namespace HxAds
