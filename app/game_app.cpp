#include "app/game_app.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>

#include "app/frame_stats.h"
#include "app/autoplay.h"
#include "app/autoplay_summary.h"
#include "app/game_world.h"
#include "app/play_flow.h"
#include "app/window_runner.h"
#include "ads/ads_account.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/store/data_folder.h"
#include "engine/text/font_atlas.h"
#include "engine/store/settings_store.h"
#include "data/game_device.h"
#include "data/game_version.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/audio/audio.h"
#include "engine/device/device_services.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The process's resident memory, from /proc; 0 where there is none (the browser).
double residentMiB() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (statm) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU seconds this thread has used, waits left out.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

uint64_t chooseSeed(const Options& options) {
  if (options.seedGiven) return options.seed;
  return static_cast<uint64_t>(Clock::now().time_since_epoch().count());
}

// The assets folder: next to the executable when installed, else the source tree's.
std::filesystem::path findAssets() {
#ifdef __EMSCRIPTEN__
  return "/assets";  // packed with the page, mounted at the root
#endif
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (std::filesystem::is_directory(dir / "assets" / "Config", ec)) return dir / "assets";
  }
  return std::filesystem::path(AA_SOURCE_DIR) / "assets";
}

// The totals (each stage's line is printed as it ends).
void printAutoplay(const Autoplay& bot) {
  int wins = 0, fails = 0, right = 0, wrong = 0;
  double game = 0, wall = 0;
  for (const AutoplayReport& r : bot.reports()) {
    wins += r.result == "win";
    fails += r.result == "fail";
    right += r.right;
    wrong += r.wrong;
    game += r.gameSeconds;
    wall += r.wallSeconds;
  }
  std::printf("autoplay: %zu levels, %d won, %d failed, %d others; throws right %d wrong %d; game %.1f s in %.2f s wall (%.0fx real time)\n",
              bot.reports().size(), wins, fails, static_cast<int>(bot.reports().size()) - wins - fails, right, wrong, game,
              wall, wall > 0 ? game / wall : 0.0);
  std::printf("%s\n", ModeWinRates(bot.reports()).c_str());
  std::printf("%s\n", RunnerAwards(bot.reports()).c_str());
  std::printf("%s\n", SightShare(bot.reports()).c_str());
  if (const ScreenPilot* pilot = bot.pilot()) {
    const PilotLedger& l = pilot->ledger();
    int owned = 0;
    for (const BallData& ball : UI_Config::ballConfig.balls) owned += UserData::IsHasBall(ball.id);
    for (const HatData& hat : UI_Config::hatConfig.hats) owned += UserData::IsHasHat(hat.id);
    std::printf("autoplay screens: gold paid %lld (wins %d, shop adverts %d), lottos %d, items owned %d, worn %d; "
                "interstitials shown %d, rewarded shown %d (left early %d); pass claims asked %d; shop visits %d, settings visits %d; "
                "gold now %d at stage %d\n",
                static_cast<long long>(l.goldPaid), l.winsClaimed, l.shopAdverts, l.lottos, owned, l.worn,
                l.interstitials, l.rewarded, l.backedOut, l.passClaims, l.shopVisits, l.settingsVisits, UserData::GetGold(),
                UserData::GetGameStage());
  }
  if (bot.stopped()) std::printf("autoplay: the run stopped early (see the log)\n");
}

// Everything a run keeps between frames. It lives on the heap: in the browser
// the frame loop outlives the stack of run() (see WindowRunner::run).
struct Session {
  Options options;
  Clock::time_point start = Clock::now();
  engine::SettingsStore store;
  std::filesystem::path dataFolder;
  std::unique_ptr<engine::DeviceServices> device;
  uint64_t seed = 0;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<WindowRunner> windowed;
  double bootSeconds = 0;
  std::unique_ptr<Autoplay> bot;
  double residentAt20 = 0;
  FrameStats stats;
  FrameStats frameCpu, prepare, submit;  // windowed: where the frame's time goes
  // With AA_RENDER_PASS_TIMES=1: each render pass's time (the GPU waited for).
  bool timePasses = false;
  FrameStats passes[static_cast<int>(engine::RenderPass::Count)];
  double firstFrameAt = 0;
  Clock::time_point loopStart;
  double cpuBefore = 0;

  ~Session() {
    // A run stopped before any text (content that does not load) may leave the
    // atlas's worker going: it ends before the process does.
    engine::FontAtlas::shared();
    scene.reset();  // components may still write progress while they are destroyed
    GameDevice::Bind(nullptr);
    UserData::Bind(nullptr);
  }

  int exitCode = 0;

  // After the last frame (in the browser, once the bot is done): content found
  // broken during play (an object template a level builds) ends the run as a
  // broken table stops the boot; otherwise the run's figures.
  void finish() {
    if (std::string fault = engine::Resources::shared().contentFault(); !fault.empty()) {
      std::fprintf(stderr, "answer-arena: the game cannot go on: %s\n", fault.c_str());
      exitCode = 3;
      return;
    }
    report();
  }

  void report() {
    double wall = secondsSince(loopStart);
    if (bot) {
      printAutoplay(*bot);
      // Printed only where measured: no /proc in the browser, and a short run has no stage 20.
      if (double end = residentMiB(); end > 0) {
        std::printf("resident memory MiB: ");
        if (residentAt20 > 0) std::printf("%.1f at stage 20, ", residentAt20);
        std::printf("%.1f at the end (stage %zu)\n", end, bot->reports().size());
      }
    }
    std::printf("frames: %lld\n", static_cast<long long>(stats.count()));
    std::printf("simulated seconds: %.3f\n", scene->time().gameTime);
    std::printf("wall seconds: %.3f\n", wall);
    std::printf("boot (content, language, game scene): %.2f ms\n", bootSeconds * 1000);
    std::printf("start to first frame: %.2f ms\n", firstFrameAt * 1000);
    std::printf("frame time ms: median %.4f  p95 %.4f  max %.4f\n", stats.quantile(0.5) * 1000,
                stats.quantile(0.95) * 1000, stats.max() * 1000);
    if (frameCpu.count() > 0 && frameCpu.max() > 0) {  // the browser has no thread CPU clock
      // A software GL driver rasterises on threads of its own and makes this one
      // wait: the frame's CPU time on this thread is what the game costs.
      std::printf("frame CPU ms (main thread): median %.4f  p95 %.4f  max %.4f\n", frameCpu.quantile(0.5) * 1000,
                  frameCpu.quantile(0.95) * 1000, frameCpu.max() * 1000);
    }
    if (prepare.count() > 0) {
      std::printf("renderer ms: prepare median %.4f  p95 %.4f; GL calls median %.4f  p95 %.4f\n",
                  prepare.quantile(0.5) * 1000, prepare.quantile(0.95) * 1000, submit.quantile(0.5) * 1000,
                  submit.quantile(0.95) * 1000);
    }
    if (timePasses) printPasses();
    std::printf("seed: %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
  }

  // Each pass's median and its share of the passes' medians together.
  void printPasses() const {
    static const char* const kNames[] = {"shadow map", "opaque", "glass and pictures", "UI"};
    double total = 0;
    for (const FrameStats& p : passes) total += p.quantile(0.5);
    std::printf("render passes ms (median, share):");
    for (int i = 0; i < static_cast<int>(engine::RenderPass::Count); ++i)
      std::printf("%s %s %.3f (%.0f %%)", i ? "," : "", kNames[i], passes[i].quantile(0.5) * 1000,
                  total > 0 ? passes[i].quantile(0.5) / total * 100 : 0.0);
    std::printf("\n");
  }

  // After each windowed frame.
  void frameDone(double seconds) {
    double cpuNow = threadCpuSeconds();
    frameCpu.add(cpuNow - cpuBefore);  // includes the bot's update of the frame before
    cpuBefore = cpuNow;
    stats.add(seconds);
    if (auto* renderer = scene->system<engine::Renderer>()) {
      const engine::RenderStats& r = renderer->stats();
      // The first whole picture: a frame of bare clear colour (or one stepped
      // undrawn), or one drawing stand-ins for pictures still decoding, is not yet it.
      if (firstFrameAt == 0 && r.drawCalls > 0 && renderer->picturesDecoding() == 0 && r.pictureStandIns == 0) {
        firstFrameAt = secondsSince(start);
        renderer->settings().decodePicturesOffFrame = true;
      }
      prepare.add(r.prepareSeconds);
      submit.add(r.submitSeconds);
      if (timePasses)
        for (int i = 0; i < static_cast<int>(engine::RenderPass::Count); ++i) passes[i].add(r.passSeconds[i]);
    }
    if (bot) {
      bot->update();
      if (bot->finished()) windowed->window().requestQuit();
    }
    if (!engine::Resources::shared().contentFault().empty()) windowed->window().requestQuit();
  }
};

}  // namespace

int run(const Options& runOptions) {
  auto session = std::make_unique<Session>();
  Session& s = *session;
  s.options = runOptions;
  const Options& options = s.options;
  engine::Resources::setSharedRoot(findAssets());
  // The glyphs of every content text, made on a worker while the store and the window open.
  engine::FontAtlas::prepareShared(!options.headless);
  registerAllComponents();
  // The player's progress: opened before anything reads it, and bound for the
  // whole run. A bad file is moved aside by the store, which says so in the log.
  // A first start makes the store's file with synced writes: that waits on the
  // disk on a worker while the window opens.
  s.dataFolder = engine::DataFolder::resolve(options.dataDir);
  auto openStore = [&s] {
    if (s.store.openFolder(s.dataFolder)) engine::log::info("progress kept in %s", s.store.file().c_str());
  };
#ifdef __EMSCRIPTEN__
  openStore();
  std::future<void> storeOpened;
#else
  std::future<void> storeOpened = std::async(std::launch::async, openStore);
#endif
  auto storeReady = [&storeOpened] {
    if (storeOpened.valid()) storeOpened.get();
  };
  // The advert and house-ad account: read before any advert or request is made.
  std::string accountError;
  if (!AdsAccount::LoadAtStart(options.accountFile, s.dataFolder, &accountError)) {
    storeReady();
    std::fprintf(stderr, "answer-arena: %s\n", accountError.c_str());
    return 2;
  }
  // Window mode; without a display the runner says so and the loop below runs headless.
  s.windowed = options.headless ? nullptr : WindowRunner::open(options);
  storeReady();
  UserData::Bind(&s.store);
  s.device = std::make_unique<engine::DeviceServices>(&s.store);
  s.device->setAppInfo({game::kApplicationName, game::kApplicationId, game::versionString()});
  GameDevice::Bind(s.device.get());

  s.seed = chooseSeed(options);
  s.scene = std::make_unique<engine::Scene>(s.seed);
  engine::Scene& scene = *s.scene;

  WindowRunner* windowed = s.windowed.get();
  WorldServices services;
  services.store = &s.store;
  services.dataFolder = s.dataFolder.string();
  services.unattended = !windowed || options.autoplay;
  if (options.autoplay && !options.levelsOnly) {
    // The bot meets what a player meets: adverts that do not fill, fail to
    // show (also after opening) or pay late, from the run's seed.
    std::string seedSetting = "seed=";
    seedSetting += std::to_string(s.seed);
    services.adsOverrides = {"fillRate=0.75", "showFailRate=0.1", "lateRate=0.2", seedSetting};
  }
  installSystems(scene, windowed ? &windowed->window() : nullptr, services);
  if (windowed) windowed->attach(scene);
  if (const char* times = std::getenv("AA_RENDER_PASS_TIMES"); times && std::string_view(times) == "1")
    if (auto* renderer = scene.system<engine::Renderer>()) {
      renderer->settings().timePasses = true;
      s.timePasses = true;
    }
  // The first picture decodes its pictures on the frame: nothing is on screen
  // yet that the wait could hold up, and it comes whole, with no stand-ins for
  // the pictures to replace a frame later. Off the frame after it (frameDone).
  if (auto* renderer = scene.system<engine::Renderer>()) renderer->settings().decodePicturesOffFrame = false;
  if (windowed) engine::Audio::get().open();  // a headless run plays no sound

  Clock::time_point bootStart = Clock::now();
  std::string error;
  if (!loadGameScene(scene, &error)) {
    std::fprintf(stderr, "answer-arena: the game cannot start: %s\n", error.c_str());
    return 3;
  }
  s.bootSeconds = secondsSince(bootStart);
  // With --play the flow presses through the screens; in every run it stands
  // in for any screen after a win that the scene lacks, so a won level never stops.
  // The bot through the screens needs no stand-in: it taps them itself.
  if (!options.autoplay || options.levelsOnly) {
    auto* flow = scene.createNode("Play")->addComponent<PlayFlow>();
    flow->driveLevels = !options.autoplay;  // the level-only bot runs its own levels
    flow->pressButtons = options.play;
  }
  if (options.autoplay) {
    AutoplayOptions botOptions;
    botOptions.throughScreens = !options.levelsOnly;
    botOptions.levels = options.levels.value_or(10);
    botOptions.skill = options.skill.value_or(0.8f);
    if (windowed) botOptions.screen = {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)};
    s.bot = std::make_unique<Autoplay>(scene, botOptions);
    // Printed as each stage ends, so a run that is stopped or killed still says how far it got.
    Session* live = session.get();
    s.bot->onStage = [live](const AutoplayReport& r) {
      std::printf("%s\n", Autoplay::format(r).c_str());
      std::fflush(stdout);
      if (live->bot->reports().size() == 20) live->residentAt20 = residentMiB();
    };
  }

  int64_t frames = options.frames.value_or(600);
  s.loopStart = Clock::now();
  if (windowed) {
    s.cpuBefore = threadCpuSeconds();
    Session* live = session.get();
#ifdef __EMSCRIPTEN__
    // The browser's frames go on after this call is abandoned: the session is theirs.
    session.release();
#endif
    windowed->run(
        scene, [live](double seconds) { live->frameDone(seconds); }, [live] { live->finish(); });
  }
  // Headless: a fixed frame time; a bot run goes on until it has played its stages.
  Autoplay* bot = s.bot.get();
  bool untilBotDone = bot && !options.frames;
  for (int64_t i = 0; !windowed && (untilBotDone ? !bot->finished() : i < frames); ++i) {
    Clock::time_point frameStart = Clock::now();
    scene.step(options.frameTime);
    s.stats.add(secondsSince(frameStart));
    if (i == 0) s.firstFrameAt = secondsSince(s.start);
    if (bot) bot->update();
    if (!engine::Resources::shared().contentFault().empty()) break;
  }
  if (!windowed) s.finish();
  return s.exitCode;
}

}  // namespace app
