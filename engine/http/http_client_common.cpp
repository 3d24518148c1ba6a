// The parts of HttpClient that do not depend on the transport: the scheme
// check, refusing an address, and handing finished replies to their callbacks.
#include <cctype>

#include "engine/core/log.h"
#include "engine/http/http_client.h"

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool HttpClient::isAllowedUrl(std::string_view url) {
  return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

// An address as the log may show it: without its query, which can carry
// identifiers (the advertising id of a house-ad request) that never go to a log.
std::string HttpClient::addressForLog(std::string_view url) {
  size_t cut = url.find_first_of("?#");
  if (cut == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, cut)) + "?…";
}

void HttpClient::refuse(HttpRequestId id, std::string_view url, HttpCallback callback, const Tracked* owner) {
  log::warn("http: refused \"%s\": only http and https addresses are fetched", addressForLog(url).c_str());
  HttpResponse response;
  response.networkError = true;
  response.error = "only http and https addresses are fetched";
  response.url = std::string(url);
  ObjectId ownerId = owner ? owner->objectId() : ObjectId{};
  finished_.push_back({id, std::move(response), std::move(callback), ownerId, owner != nullptr});
}

// A request that finished but whose callback has not run yet (possibly in the
// batch being delivered).
bool HttpClient::cancelFinished(HttpRequestId id) {
  for (std::vector<Finished>* list : {&finished_, delivering_}) {
    if (!list) continue;
    for (Finished& f : *list) {
      if (f.id != id || !f.callback) continue;
      f.callback = nullptr;
      return true;
    }
  }
  return false;
}

void HttpClient::cancelAllFinished() {
  for (auto& f : finished_) f.callback = nullptr;
  if (delivering_)
    for (auto& f : *delivering_) f.callback = nullptr;
}

void HttpClient::deliver() {
  // A callback that polls again must not run the next batch inside this one.
  if (finished_.empty() || delivering_) return;
  // Callbacks may start or cancel requests: walk a batch taken out first, and
  // look each one up again so that a cancel from an earlier callback counts.
  std::vector<Finished> batch;
  batch.swap(finished_);
  delivering_ = &batch;
  for (size_t i = 0; i < batch.size(); ++i) {
    Finished& f = batch[i];
    if (!f.callback) continue;
    if (f.hasOwner && !Tracked::alive(f.owner)) continue;
    HttpCallback callback = std::move(f.callback);
    f.callback = nullptr;
    callback(f.response);
  }
  delivering_ = nullptr;
}

}  // namespace engine
