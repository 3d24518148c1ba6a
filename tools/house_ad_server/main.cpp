// house-ad-server: the house-ad development server on 127.0.0.1.
//   house-ad-server [--port N] [--campaigns FOLDER] [--mode HOSTILE_MODE] [--allow-origin ORIGIN]
//   house-ad-server --draw-samples FOLDER   (writes the sample campaigns' art)
// --port 0 (the default) picks a free port; the chosen port is printed.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/house_ad_server/house_ad_server.h"
#include "tools/house_ad_server/png_art.h"

namespace {

int drawSamples(const std::filesystem::path& folder) {
  const char* names[] = {"quiz_night_main.png", "quiz_night_vice.png", "ball_rush_main.png", "brain_duel_main.png"};
  const int styles[] = {0, 2, 1, 2};
  for (int i = 0; i < 4; ++i) {
    auto png = house_ad::drawSamplePng(i == 1 ? 128 : 256, i == 1 ? 128 : 256, styles[i]);
    std::ofstream out(folder / names[i], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
      std::fprintf(stderr, "house-ad-server: cannot write %s\n", (folder / names[i]).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  house_ad::HouseAdServer::Options options;
  options.campaigns = AA_HOUSE_AD_CAMPAIGNS;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--campaigns" && hasValue) {
      options.campaigns = argv[++i];
    } else if (arg == "--mode" && hasValue) {
      options.mode = argv[++i];
    } else if (arg == "--allow-origin" && hasValue) {
      options.allowOrigin = argv[++i];
    } else if (arg == "--draw-samples" && hasValue) {
      return drawSamples(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--port N] [--campaigns FOLDER] [--mode MODE] [--allow-origin ORIGIN]"
                   " | --draw-samples FOLDER\n",
                   argv[0]);
      return 2;
    }
  }
  if (port < 0 || port > 65535) {
    std::fprintf(stderr, "house-ad-server: --port must be 0..65535\n");
    return 2;
  }

  // Wait for Ctrl-C or a terminate signal on this thread, after blocking them
  // for the server's threads.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  house_ad::HouseAdServer server(options);
  if (!server.start(port)) {
    std::fprintf(stderr, "house-ad-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("house-ad-server: %zu campaigns from %s, listening on %s\n", server.campaignCount(),
              options.campaigns.c_str(), server.baseUrl().c_str());
  std::printf("port %d\n", server.port());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  return 0;
}
