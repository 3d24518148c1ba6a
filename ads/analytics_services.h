// Where the game finds the analytics and attribution SDKs and the
// advertising-id plug-in: the scene's AnalyticsSystem, or, in a scene without
// one (tools, small tests), in-memory stand-ins whose events DefaultLog()
// keeps and a plug-in over the progress store.
#pragma once

namespace engine {
class AnalyticsSdk;
class AttributionSdk;
class AdvertisingIdPlugin;
class EventLog;
class Scene;
}  // namespace engine

namespace AnalyticsServices {

engine::AnalyticsSdk& Analytics(const engine::Scene& scene);
engine::AttributionSdk& Attribution(const engine::Scene& scene);
engine::AdvertisingIdPlugin& AdvertisingId(const engine::Scene& scene);

// The event log of the in-memory stand-ins.
engine::EventLog& DefaultLog();

}  // namespace AnalyticsServices
