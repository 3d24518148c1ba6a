// Frames of a scene that keeps stepping while the HTTP client takes a hostile
// reply from the house-ad development server: the longest frame must stay in
// the 33 ms budget, and every reply must end within 5 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/scene.h"
#include "engine/http/http_system.h"
#include "tools/house_ad_server/house_ad_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs one table row per benchmark: starts the local server, asks it for the row's path through a
// scene's HttpSystem, and steps the scene until the callback stores a reply. Each step is timed by
// itself for the longest frame, while a second clock covers the whole wait.
struct HostileCase {
  const char* path;
  engine::HttpBodyKind kind;
};

// The endless path is listed twice because the body kind is part of the case: once read as text,
// once as a picture.
const HostileCase kCases[] = {
    {"/hostile/drip", engine::HttpBodyKind::Text},       {"/hostile/endless", engine::HttpBodyKind::Text},
    {"/hostile/endless", engine::HttpBodyKind::Picture}, {"/hostile/big_text", engine::HttpBodyKind::Text},
    {"/hostile/redirect_ftp", engine::HttpBodyKind::Text}, {"/hops/4", engine::HttpBodyKind::Text},
};

void BM_HostileReplyFrames(benchmark::State& state) {
  const HostileCase& c = kCases[state.range(0)];
  state.SetLabel(std::string(c.path) + (c.kind == engine::HttpBodyKind::Picture ? " (picture)" : ""));
  house_ad::HouseAdServer::Options options;
  options.campaigns = AA_HOUSE_AD_CAMPAIGNS;
  house_ad::HouseAdServer server(options);
  if (!server.start(0)) {
    state.SkipWithError("the house-ad server did not start");
    return;
  }
  double longestMs = 0, seconds = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<engine::Scene>();
    auto* http = scene->addSystem<engine::HttpSystem>();
    std::optional<engine::HttpResponse> reply;
    http->client().get(server.baseUrl() + c.path, c.kind, [&](const engine::HttpResponse& r) { reply = r; });
    Clock::time_point start = Clock::now();
    // The cut-off lies above the 5 s allowed, so a reply that takes 6 s still has its time
    // reported, and only one past 8 s counts as never ending.
    while (!reply && Clock::now() - start < std::chrono::seconds(8)) {
      Clock::time_point before = Clock::now();
      scene->step(1.0f / 60);
      longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the rest of a frame's budget
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!reply) state.SkipWithError("the reply never ended");
    // The request's callback writes to reply by reference. Being declared later, reply would be
    // destroyed before the scene at the end of the block, so the scene is ended here while reply
    // still exists.
    scene.reset();
  }
  state.counters["longest_frame_ms"] = longestMs;
  state.counters["reply_seconds"] = seconds;
  server.stop();
}
BENCHMARK(BM_HostileReplyFrames)->DenseRange(0, std::size(kCases) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
