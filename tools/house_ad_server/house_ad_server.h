// The house-ad development server, on loopback only. It answers "/get_ads"
// with the campaigns of a folder (one JSON file each, served in turn), serves
// their pictures, counts the tracking calls and shows the counts at "/stats".
//
// Campaign values that start with "/" are addresses on this server and are
// sent with its base address in front ("/images/x.png" becomes
// "http://127.0.0.1:<port>/images/x.png").
//
// Hostile modes, for the client's tests, chosen for every "/get_ads" with
// Options::mode or per request with "&mode=<name>", and always reachable at
// "/hostile/<name>":
//   drip           one byte every dripIntervalMs, for minutes
//   endless        a chunked body that never ends, as fast as it can
//   big_text       a 2 MiB body with a declared length
//   huge_image     a campaign whose main picture is "/hostile/huge.png", a
//                  PNG header claiming 100000 x 100000 pixels
//   redirect_ftp   a redirect to ftp://
//   redirect_file  a redirect to file:///etc/passwd
//   malformed      a reply that is not JSON
//   not_match      the "not match" reply
// "/hostile/<picture>" serves the pictures of hostile_pictures.h (bomb.png,
// huge.jpg, scans.jpg, cut.jpg, garbage.png, scans64.jpg).
// "/hops/<n>" redirects n times before answering, for redirect limits.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace house_ad {

struct Campaign {
  std::string name;  // the file name without ".json"
  std::string json;  // the reply, addresses still relative
};

class HouseAdServer {
 public:
  struct Options {
    std::filesystem::path campaigns;
    std::string mode;  // a hostile mode for every /get_ads; empty for none
    int dripIntervalMs = 200;
    // Sent as Access-Control-Allow-Origin on every reply, so that a page of
    // that origin (the browser build on its own port) may read them; empty
    // for none, as on the desktop, which needs none.
    std::string allowOrigin;
  };

  explicit HouseAdServer(Options options);
  ~HouseAdServer();
  HouseAdServer(const HouseAdServer&) = delete;
  HouseAdServer& operator=(const HouseAdServer&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port) and serves from a thread of
  // its own. False when the port cannot be bound.
  bool start(int port = 0);
  // Ends every reply in progress (drips and endless bodies too) and joins.
  void stop();
  bool running() const { return running_; }
  int port() const { return port_; }
  std::string baseUrl() const;

  size_t campaignCount() const { return campaigns_.size(); }
  // Counts since start.
  int adRequests() const;
  int impressions(const std::string& campaign) const;
  int clicks(const std::string& campaign) const;
  // The path and query of the last "/get_ads" request, as received.
  std::string lastAdTarget() const;
  std::string statsJson() const;

  static const std::vector<std::string>& hostileModes();

 private:
  void loadCampaigns();
  void routes();
  std::string absolute(const std::string& json) const;

  Options options_;
  std::vector<Campaign> campaigns_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  int port_ = 0;

  mutable std::mutex mutex_;  // guards the counts below (handlers run on server threads)
  size_t nextCampaign_ = 0;
  int adRequests_ = 0;
  std::map<std::string, int> impressions_;
  std::map<std::string, int> clicks_;
  std::string lastAdTarget_;
};

}  // namespace house_ad
