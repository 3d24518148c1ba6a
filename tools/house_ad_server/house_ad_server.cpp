// The house-ad development server; see the header for its routes and modes.
#include "tools/house_ad_server/house_ad_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/house_ad_server/hostile_pictures.h"
#include "tools/house_ad_server/png_art.h"

namespace house_ad {
namespace {

// Leaves the output untouched when the file cannot be opened, so callers must look at the result
// first.
bool readFile(const std::filesystem::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

// A name safe to look up in the campaigns folder: no separators, no "..".
bool isPlainName(const std::string& name) {
  // Single dots pass because file names need them: "banner.png" is accepted, "a/b.png" and
  // "a..png" are not.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; });
}

}  // namespace

// Campaigns are read here once; start() does not read them again, so edits to the folder need a
// new server object.
HouseAdServer::HouseAdServer(Options options) : options_(std::move(options)) {
  loadCampaigns();
}

// The thread has to be joined before its member is destroyed, since destroying a joinable
// std::thread ends the program.
HouseAdServer::~HouseAdServer() {
  stop();
}

// Each name here has a branch in the hostile handler inside routes(); a mode added in one place
// must be added in the other.
const std::vector<std::string>& HouseAdServer::hostileModes() {
  static const std::vector<std::string> modes = {"drip",          "endless",       "big_text",  "huge_image",
                                                 "redirect_ftp",  "redirect_file", "malformed", "not_match"};
  return modes;
}

void HouseAdServer::loadCampaigns() {
  campaigns_.clear();
  std::error_code ec;
  // Without a folder the list stays empty, and /get_ads then answers "not match" unless a hostile
  // mode takes over.
  if (options_.campaigns.empty()) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(options_.campaigns, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) std::fprintf(stderr, "house-ad-server: cannot read %s: %s\n", options_.campaigns.c_str(), ec.message().c_str());
  // Directory order is unspecified; sorting makes the rotation of campaigns the same on every
  // machine.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string text;
    if (!readFile(file, &text)) continue;
    // With exceptions turned off a syntax error yields a discarded value, so one bad file is
    // skipped and the others still load.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ImgMain")) {
      std::fprintf(stderr, "house-ad-server: %s is not a campaign, left out\n", file.c_str());
      continue;
    }
    // The stem is the campaign's name, and the JSON is kept as text with its paths still relative,
    // because the port is not known yet.
    campaigns_.push_back({file.stem().string(), parsed.dump()});
  }
}

// Meaningful only after start() has set the port.
std::string HouseAdServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string HouseAdServer::absolute(const std::string& json) const {
  auto value = nlohmann::json::parse(json, nullptr, false);
  auto fix = [this](nlohmann::json& v) {
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      if (!s.empty() && s[0] == '/') v = baseUrl() + s;
    }
  };
  for (auto& [key, member] : value.items()) {
    if (member.is_array())
      for (auto& item : member) fix(item);
    else
      fix(member);
  }
  return value.dump();
}

// Binds on the calling thread, so a port that is taken is reported by the return value, and only
// then starts the accept loop on its own thread. Calling it while running returns true and keeps
// the current port, whatever port is asked for.
bool HouseAdServer::start(int port) {
  if (running_) return true;
  // Cleared so that a server stopped earlier can start again; otherwise the endless reply would
  // end at once.
  stopping_ = false;
  server_ = std::make_unique<httplib::Server>();
  // An idle kept-alive connection holds stop() up to this long.
  server_->set_keep_alive_timeout(1);
  // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would
  // let a second server share a port that is already taken.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (!options_.allowOrigin.empty()) server_->set_default_headers({{"Access-Control-Allow-Origin", options_.allowOrigin}});
  // Registered before the loop starts, so no request can arrive ahead of its handler.
  routes();
  if (port == 0) {
    // Port 0 lets the system choose a free port, which is read back because baseUrl() needs the
    // real number.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else {
    if (!server_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
  }
  running_ = true;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The socket is bound and listening already; wait for the accept loop so
  // that stop() right after start() cannot race it.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// The order matters: the flag lets long replies finish, stop() ends the accept loop, join waits
// for the thread, and only then can the server object that thread uses be destroyed. Calling it
// again, or before start(), does nothing.
void HouseAdServer::stop() {
  if (!running_) return;
  stopping_ = true;  // long replies check it between writes
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  running_ = false;
}

int HouseAdServer::adRequests() const {
  // Request handlers update the counters on the library's worker threads, so every reader takes
  // this lock.
  std::lock_guard lock(mutex_);
  return adRequests_;
}

int HouseAdServer::impressions(const std::string& campaign) const {
  std::lock_guard lock(mutex_);
  auto it = impressions_.find(campaign);
  // Looks up without inserting, so asking about a campaign that has no hits does not add it to the
  // statistics.
  return it == impressions_.end() ? 0 : it->second;
}

int HouseAdServer::clicks(const std::string& campaign) const {
  std::lock_guard lock(mutex_);
  auto it = clicks_.find(campaign);
  return it == clicks_.end() ? 0 : it->second;
}

std::string HouseAdServer::lastAdTarget() const {
  std::lock_guard lock(mutex_);
  return lastAdTarget_;
}

// Takes the lock itself, which is why the /stats route calls it without holding the lock.
std::string HouseAdServer::statsJson() const {
  std::lock_guard lock(mutex_);
  nlohmann::json stats = {{"adRequests", adRequests_},
                          {"impressions", impressions_},
                          {"clicks", clicks_}};
  return stats.dump();
}

// Handlers are tried in the order they are registered, so an exact path has to come before a
// pattern that would match it too.
void HouseAdServer::routes() {
  httplib::Server& s = *server_;

  // Fills the reply and returns true for a known mode, or returns false with the reply untouched.
  // Both /get_ads and /hostile/<mode> use it, each with its own copy, which is cheap because it
  // captures only the server pointer.
  auto hostile = [this](const std::string& mode, httplib::Response& res) {
    if (mode == "drip") {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        // Sleep in slices so that stop() is not held up by a drip.
        for (int waited = 0; waited < options_.dripIntervalMs; waited += 10) {
          // Returning false aborts the reply. With an interval of 250 ms the flag is checked 25
          // times before each byte, so stopping waits about 10 ms instead of the full interval.
          if (stopping_) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return sink.write("x", 1);
      });
    } else if (mode == "endless") {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        // One shared 64 KiB block is sent over and over, so the endless reply does not grow the
        // server's memory.
        static const std::string chunk(64 * 1024, 'z');
        if (stopping_) return false;
        return sink.write(chunk.data(), chunk.size());
      });
    } else if (mode == "big_text") {
      res.set_content(std::string(2u << 20, 'b'), "text/plain");
    } else if (mode == "huge_image") {
      // The campaign itself is well formed; the trouble starts when its main picture is fetched.
      // URLs are written in full here because this reply does not pass through absolute().
      nlohmann::json campaign = {{"ImgMain", baseUrl() + "/hostile/huge.png"},
                                 {"ImgVice", ""},
                                 {"CtaText", "Huge"},
                                 {"LandingPage", baseUrl() + "/landing/huge"},
                                 {"ImpTracking", nlohmann::json::array()},
                                 {"ClickTracking", nlohmann::json::array()}};
      res.set_content(campaign.dump(), "application/json");
    } else if (mode == "redirect_ftp") {
      res.set_redirect("ftp://127.0.0.1/campaign.json");
    } else if (mode == "redirect_file") {
      res.set_redirect("file:///etc/passwd");
    } else if (mode == "malformed") {
      // Ends right after a key, so a JSON parser runs out of input in the middle of the object.
      res.set_content("{\"ImgMain\": \"http://127.0.0.1/x.png\", \"CtaText\": ", "application/json");
    } else if (mode == "not_match") {
      res.set_content("not match", "text/plain");
    } else {
      return false;
    }
    return true;
  };

  s.Get("/get_ads", [this, hostile](const httplib::Request& req, httplib::Response& res) {
    std::string campaignJson;
    {
      // The lock covers the counters and the copy of the campaign, and is released before the
      // reply is built.
      std::lock_guard lock(mutex_);
      ++adRequests_;
      lastAdTarget_ = req.target;
      // Hands out campaigns in turn: with three of them the indexes run 0, 1, 2, 0. The turn
      // advances even when the reply turns out to be a hostile mode or "not match".
      if (!campaigns_.empty()) campaignJson = campaigns_[nextCampaign_++ % campaigns_.size()].json;
    }
    // The query parameter wins over the configured mode, and an empty "mode=" asks for a normal
    // ad. An unknown mode also falls through to the normal answer.
    std::string mode = req.has_param("mode") ? req.get_param_value("mode") : options_.mode;
    if (!mode.empty() && hostile(mode, res)) return;
    // A request without the placement it is for matches nothing.
    if (campaignJson.empty() || !req.has_param("bundle") || !req.has_param("publisher_id")) {
      res.set_content("not match", "text/plain");
      return;
    }
    res.set_content(absolute(campaignJson), "application/json");
  });

  // Has to precede the picture pattern below, which matches this path as well but has no picture
  // called "huge.png" and would answer 404.
  s.Get("/hostile/huge.png", [](const httplib::Request&, httplib::Response& res) {
    auto png = hugePngHeader();
    res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
  });
  s.Get(R"(/hostile/([a-z0-9_]+\.(png|jpg)))", [](const httplib::Request& req, httplib::Response& res) {
    // Group 1 is the whole file name, group 2 its extension. The first request for a picture also
    // pays for building it.
    const std::vector<uint8_t>& bytes = hostilePicture(req.matches[1]);
    if (bytes.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                    req.matches[2] == "png" ? "image/png" : "image/jpeg");
  });
  // The pattern allows no dot, so file names never reach it.
  s.Get(R"(/hostile/([a-z_]+))", [hostile](const httplib::Request& req, httplib::Response& res) {
    if (!hostile(req.matches[1], res)) res.status = 404;
  });

  s.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    // Counts down one redirect at a time: /hops/3 leads through 2 and 1 to 0, three redirects
    // before "arrived".
    int left = std::stoi(req.matches[1]);
    if (left <= 0)
      res.set_content("arrived", "text/plain");
    else
      res.set_redirect("/hops/" + std::to_string(left - 1));
  });

  s.Get(R"(/images/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    std::string bytes;
    // The name is checked before the path is formed, so a refused name never touches the disk.
    if (!isPlainName(name) || !readFile(options_.campaigns / name, &bytes)) {
      res.status = 404;
      return;
    }
    res.set_content(bytes, name.ends_with(".png") ? "image/png" : "application/octet-stream");
  });

  s.Get(R"(/track/(imp|click)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    // The counter is created at zero on its first hit. Any name is counted, whether or not a
    // campaign is called that.
    std::lock_guard lock(mutex_);
    (req.matches[1] == "imp" ? impressions_ : clicks_)[req.matches[2]]++;
    res.set_content("ok", "text/plain");
  });

  s.Get(R"(/landing/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<html><body><h1>" + std::string(req.matches[1]) + "</h1></body></html>", "text/html");
  });

  s.Get("/stats", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(statsJson(), "application/json");
  });
}

}  // namespace house_ad
