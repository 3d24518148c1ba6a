// HTTP GET requests on libcurl's multi interface. Nothing blocks: poll() (run
// once a frame by HttpSystem, at the point where the frame delivers network
// events) moves every transfer on as far as it can without waiting and then
// runs the callbacks of the finished ones, on the calling thread.
//
// Every request gets the same enforced limits: http and https only, also on
// redirects; at most three redirects; connect and total timeouts; a low-speed
// abort; certificate checks on; and a body cap per request, counted in the
// write callback because CURLOPT_MAXFILESIZE does not stop a chunked body.
//
// A request can be cancelled by its id. A request started with an owner (a
// component or node) is dropped without a callback once the owner is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

using HttpRequestId = uint64_t;

// What the caller expects back; it chooses the body cap.
enum class HttpBodyKind { Text, Picture };

struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  // A transfer slower than this many bytes a second for lowSpeedSeconds is
  // aborted (a server dripping a byte at a time, or one that went silent).
  long lowSpeedBytesPerSecond = 100;
  long lowSpeedSeconds = 4;
  long maxRedirects = 3;
  size_t maxTextBytes = 1u << 20;
  size_t maxPictureBytes = 4u << 20;
  // Bytes taken in by one poll over all transfers; a transfer that would go
  // over is paused until the next poll, so a fast reply cannot make a long frame.
  size_t pollBudgetBytes = 512u << 10;
};

struct HttpResponse {
  // The transfer failed (refused address, connection, timeout, body cap,
  // forbidden redirect...). An HTTP error status is not a network error.
  bool networkError = false;
  std::string error;
  long status = 0;
  std::string url;  // as requested
  std::vector<uint8_t> body;

  std::string text() const { return std::string(body.begin(), body.end()); }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  explicit HttpClient(HttpLimits limits = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET. The callback runs from a later poll(), never inside this
  // call, even when the address is refused at once. With an owner, the
  // callback is skipped once the owner has been destroyed.
  HttpRequestId get(std::string_view url, HttpBodyKind kind, HttpCallback callback, const Tracked* owner = nullptr);
  HttpRequestId getText(std::string_view url, HttpCallback callback, const Tracked* owner = nullptr) {
    return get(url, HttpBodyKind::Text, std::move(callback), owner);
  }
  HttpRequestId getPicture(std::string_view url, HttpCallback callback, const Tracked* owner = nullptr) {
    return get(url, HttpBodyKind::Picture, std::move(callback), owner);
  }

  // Stops a request; its callback never runs. False when it is not pending.
  bool cancel(HttpRequestId id);
  void cancelAll();

  // Moves transfers on and runs the callbacks of those that finished.
  void poll();

  size_t pendingCount() const { return transfers_.size(); }
  const HttpLimits& limits() const { return limits_; }
  // Applies to requests started afterwards.
  void setLimits(const HttpLimits& limits) { limits_ = limits; }

  // The scheme check every address passes before anything is sent.
  static bool isAllowedUrl(std::string_view url);

 private:
  struct Transfer;

  void finish(std::unique_ptr<Transfer> transfer, int curlCode);
#ifdef __EMSCRIPTEN__
  // The browser backend: a fetch has finished, or a limit stopped it.
  void complete(HttpRequestId id, bool failed);
  void abortTransfer(HttpRequestId id, std::string error);
#endif
  // Shared by both backends (http_client_common.cpp).
  void refuse(HttpRequestId id, std::string_view url, HttpCallback callback, const Tracked* owner);
  bool cancelFinished(HttpRequestId id);
  void cancelAllFinished();
  void deliver();
  static std::string addressForLog(std::string_view url);
  static size_t writeBody(char* data, size_t size, size_t count, void* user);

  HttpLimits limits_;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  HttpRequestId nextId_ = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  // Finished and waiting for their callbacks (filled during poll, or by get for
  // refused addresses, so that callbacks never run inside get).
  struct Finished {
    HttpRequestId id;
    HttpResponse response;
    HttpCallback callback;
    ObjectId owner;
    bool hasOwner;
  };
  std::vector<Finished> finished_;
  std::vector<Finished>* delivering_ = nullptr;  // the batch whose callbacks run now
  size_t polledBytes_ = 0;  // taken in during the current poll
};

}  // namespace engine
