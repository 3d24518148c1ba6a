// HttpClient on the browser's fetch (emscripten_fetch), for the web build.
// The browser runs the transfers between frames; their completions are queued
// and handed out by poll(), at the same point of the frame as on the desktop.
//
// The limits are the desktop's where the browser lets us: the scheme check
// before anything is sent; a total timeout; the low-speed abort and the body
// cap, checked on every progress report and again on completion (a declared
// length over the cap is refused as soon as the headers are in). The browser
// follows redirects itself: only to http and https (it allows no others) and
// up to its own limit, so maxRedirects is not enforced here; a reply that ended
// on another scheme is still refused. Certificate checks are the browser's.
//
// Emscripten 3.1.6 does not abort the request when a fetch is closed early,
// and the request would later write into the freed record: a transfer that
// stops early is aborted in the page first, then closed. For that the request
// must exist as soon as emscripten_fetch returns, so its IndexedDB cache is
// off (-sFETCH_SUPPORT_INDEXEDDB=0, and REPLACE: never looked up): a lookup
// delays the request, and a transfer cancelled meanwhile left a request that
// later started from the freed record and called back into it. An address
// the browser cannot parse would throw out of the request's start, so it is
// refused first.
#include "engine/http/http_client.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Stops the request behind a fetch before it is closed (see the top of the file).
EM_JS(void, aa_abort_fetch_request, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr) xhr.abort();
});

// Whether the browser can parse the address (XMLHttpRequest.open throws otherwise).
EM_JS(int, aa_url_parses, (const char* url), {
  try {
    new URL(UTF8ToString(url));
    return 1;
  } catch (e) {
    return 0;
  }
});

// The address the reply finally came from, after the browser's redirects.
EM_JS(char*, aa_fetch_final_url, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  var url = xhr && xhr.responseURL ? xhr.responseURL : "";
  var size = lengthBytesUTF8(url) + 1;
  var out = _malloc(size);
  stringToUTF8(url, out, size);
  return out;
});

}  // namespace

struct HttpClient::Transfer {
  HttpClient* client = nullptr;
  HttpRequestId id = 0;
  emscripten_fetch_t* fetch = nullptr;
  size_t maxBytes = 0;
  HttpResponse response;
  HttpCallback callback;
  ObjectId owner;
  bool hasOwner = false;
  // Low-speed check: bytes seen at the start of the current window.
  Clock::time_point windowStart;
  uint64_t windowBytes = 0;
  uint64_t loadedBytes = 0;
  uint64_t declaredBytes = 0;

  // Stops the browser's request and frees the fetch record; no callback of it runs afterwards.
  void stop() {
    if (!fetch) return;
    fetch->__attributes.onsuccess = nullptr;
    fetch->__attributes.onerror = nullptr;
    fetch->__attributes.onprogress = nullptr;
    aa_abort_fetch_request(fetch->id);
    emscripten_fetch_close(fetch);
    fetch = nullptr;
  }
  ~Transfer() { stop(); }
};

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {}

HttpClient::~HttpClient() { cancelAll(); }

HttpRequestId HttpClient::get(std::string_view url, HttpBodyKind kind, HttpCallback callback, const Tracked* owner) {
  HttpRequestId id = nextId_++;
  if (!isAllowedUrl(url)) {
    refuse(id, url, std::move(callback), owner);
    return id;
  }
  ObjectId ownerId = owner ? owner->objectId() : ObjectId{};
  if (!aa_url_parses(std::string(url).c_str())) {
    HttpResponse response;
    response.networkError = true;
    response.error = "not an address the browser can parse";
    response.url = std::string(url);
    log::warn("http: refused \"%s\": %s", addressForLog(url).c_str(), response.error.c_str());
    finished_.push_back({id, std::move(response), std::move(callback), ownerId, owner != nullptr});
    return id;
  }

  auto transfer = std::make_unique<Transfer>();
  transfer->client = this;
  transfer->id = id;
  transfer->maxBytes = kind == HttpBodyKind::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
  transfer->response.url = std::string(url);
  transfer->callback = std::move(callback);
  transfer->owner = ownerId;
  transfer->hasOwner = owner != nullptr;
  transfer->windowStart = Clock::now();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
  attr.userData = transfer.get();
  // `fetch` is set here too: a request that fails to start calls back before emscripten_fetch returns.
  attr.onsuccess = [](emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    t->fetch = f;
    t->client->complete(t->id, false);
  };
  attr.onerror = [](emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    t->fetch = f;
    t->client->complete(t->id, true);
  };
  attr.onprogress = [](emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    t->loadedBytes = f->dataOffset + f->numBytes;
    t->declaredBytes = f->totalBytes;
  };
  Transfer* raw = transfer.get();
  transfers_.emplace(id, std::move(transfer));
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, raw->response.url.c_str());
  // Unless it failed to start (then it is already finished), the request runs from the browser's event loop.
  if (transfers_.count(id)) raw->fetch = fetch;
  return id;
}

void HttpClient::complete(HttpRequestId id, bool failed) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(it->second);
  transfers_.erase(it);
  emscripten_fetch_t* f = transfer->fetch;
  HttpResponse& response = transfer->response;
  // A failed fetch with a real status is an HTTP error reply, not a network error.
  bool httpReply = f->readyState == 4 && f->status >= 100 && f->status < 600;
  response.status = httpReply ? f->status : 0;
  char* finalUrl = aa_fetch_final_url(f->id);
  std::string_view landed(finalUrl);
  if (failed && !httpReply) {
    response.networkError = true;
    response.error = "the request failed or timed out (no reply)";
  } else if (!landed.empty() && !isAllowedUrl(landed)) {
    response.networkError = true;
    response.error = "redirected away from http and https";
  } else if (f->numBytes > transfer->maxBytes) {
    response.networkError = true;
    response.error = "reply larger than " + std::to_string(transfer->maxBytes) + " bytes";
  } else {
    response.body.assign(f->data, f->data + f->numBytes);
  }
  std::free(finalUrl);
  if (response.networkError) log::warn("http: \"%s\" failed: %s", addressForLog(response.url).c_str(), response.error.c_str());
  // Closing from inside the fetch's own callback is allowed: the request is done.
  f->__attributes.onerror = nullptr;
  emscripten_fetch_close(f);
  transfer->fetch = nullptr;
  finished_.push_back(
      {transfer->id, std::move(response), std::move(transfer->callback), transfer->owner, transfer->hasOwner});
}

void HttpClient::abortTransfer(HttpRequestId id, std::string error) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(it->second);
  transfers_.erase(it);
  transfer->stop();
  HttpResponse& response = transfer->response;
  response.networkError = true;
  response.error = std::move(error);
  log::warn("http: \"%s\" failed: %s", addressForLog(response.url).c_str(), response.error.c_str());
  finished_.push_back(
      {transfer->id, std::move(response), std::move(transfer->callback), transfer->owner, transfer->hasOwner});
}

bool HttpClient::cancel(HttpRequestId id) {
  auto it = transfers_.find(id);
  if (it != transfers_.end()) {
    transfers_.erase(it);  // the transfer's destructor stops the request
    return true;
  }
  return cancelFinished(id);
}

void HttpClient::cancelAll() {
  transfers_.clear();
  cancelAllFinished();
}

void HttpClient::poll() {
  // The caps and the low-speed rule, on what the browser has reported so far.
  Clock::time_point now = Clock::now();
  std::vector<std::pair<HttpRequestId, std::string>> over;
  for (auto& [id, t] : transfers_) {
    if (t->declaredBytes > t->maxBytes || t->loadedBytes > t->maxBytes) {
      over.emplace_back(id, "reply larger than " + std::to_string(t->maxBytes) + " bytes");
      continue;
    }
    double window = std::chrono::duration<double>(now - t->windowStart).count();
    if (window < static_cast<double>(limits_.lowSpeedSeconds)) continue;
    double rate = static_cast<double>(t->loadedBytes - t->windowBytes) / window;
    if (rate < static_cast<double>(limits_.lowSpeedBytesPerSecond)) {
      over.emplace_back(id, "slower than " + std::to_string(limits_.lowSpeedBytesPerSecond) + " bytes a second for " +
                                std::to_string(limits_.lowSpeedSeconds) + " s");
      continue;
    }
    t->windowStart = now;
    t->windowBytes = t->loadedBytes;
  }
  for (auto& [id, error] : over) abortTransfer(id, std::move(error));
  deliver();
}

}  // namespace engine
