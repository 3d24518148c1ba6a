// HttpClient on curl's multi interface; see the header for the limits.
#include "engine/http/http_client.h"

#include <curl/curl.h>

#include "engine/core/log.h"

namespace engine {

// Runs each GET as a curl easy handle on one shared multi handle, with a Transfer record beside
// it. get() configures the handle and files the record by id; poll() resumes paused transfers,
// lets curl work, passes completed ones through finish() into finished_, and then delivers the
// callbacks. During that work curl calls writeBody, which applies the body cap and the per-poll
// budget counted in polledBytes_. Curl holds pointers into the record, so it must stay at one
// address, and an added handle must leave the multi before its record is destroyed.
struct HttpClient::Transfer {
  HttpClient* client = nullptr;
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  size_t maxBytes = 0;
  bool capExceeded = false;
  bool paused = false;  // over this poll's budget; resumed by the next poll
  HttpResponse response;
  HttpCallback callback;
  ObjectId owner;
  bool hasOwner = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // Runs before the members are destroyed, so the error buffer and the record given to curl
    // still exist during cleanup.
    if (easy) curl_easy_cleanup(easy);
  }
};

namespace {

void ensureGlobalInit() {
  // A function-local static runs this once per process, however many clients are created.
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

}  // namespace

size_t HttpClient::writeBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  auto& body = transfer->response.body;
  // Checked before appending, so the body never grows past the cap; a body of exactly maxBytes is
  // accepted.
  if (body.size() + bytes > transfer->maxBytes) {
    transfer->capExceeded = true;
    return 0;  // curl aborts with CURLE_WRITE_ERROR
  }
  HttpClient& client = *transfer->client;
  // The first chunk of a poll is taken whatever its size, or a budget smaller than one chunk would
  // pause the transfer forever. With the default 524288, 520000 bytes taken and a 16384-byte
  // chunk, the sum 536384 pauses it.
  if (client.polledBytes_ > 0 && client.polledBytes_ + bytes > client.limits_.pollBudgetBytes) {
    transfer->paused = true;
    return CURL_WRITEFUNC_PAUSE;  // curl keeps this chunk and hands it over again on resume
  }
  client.polledBytes_ += bytes;
  body.insert(body.end(), data, data + bytes);
  return bytes;
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
  ensureGlobalInit();
  multi_ = curl_multi_init();
  AA_ASSERT(multi_ != nullptr, "curl_multi_init failed: libcurl is not usable in this process");
}

HttpClient::~HttpClient() {
  // The easy handles have to be off the multi before it is cleaned up.
  cancelAll();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestId HttpClient::get(std::string_view url, HttpBodyKind kind, HttpCallback callback, const Tracked* owner) {
  // Even a refused address uses up an id, so the caller can still cancel its pending callback.
  HttpRequestId id = nextId_++;
  if (!isAllowedUrl(url)) {
    refuse(id, url, std::move(callback), owner);
    return id;
  }
  ObjectId ownerId = owner ? owner->objectId() : ObjectId{};

  auto transfer = std::make_unique<Transfer>();
  transfer->client = this;
  transfer->id = id;
  transfer->maxBytes = kind == HttpBodyKind::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
  // Copied because a string_view need not end in a null, which CURLOPT_URL requires.
  transfer->response.url = std::string(url);
  transfer->callback = std::move(callback);
  transfer->owner = ownerId;
  transfer->hasOwner = owner != nullptr;
  CURL* easy = curl_easy_init();
  AA_ASSERT(easy != nullptr, "curl_easy_init failed: out of memory");
  transfer->easy = easy;

  curl_easy_setopt(easy, CURLOPT_URL, transfer->response.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // No signals: the resolver's timeout would otherwise use SIGALRM.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Refuses a declared length over the cap before any byte arrives; chunked
  // bodies are caught in writeBody.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
  // Stays valid when the unique_ptr moves into the map: only the pointer moves, not the record.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  // The id rather than a pointer, so poll() finds the record through transfers_ and skips an id no
  // longer there.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "answer-arena/0.1");

  CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (added != CURLM_OK) {
    log::warn("http: cannot start \"%s\": %s", addressForLog(transfer->response.url).c_str(), curl_multi_strerror(added));
    transfer->response.networkError = true;
    transfer->response.error = curl_multi_strerror(added);
    // The failure waits for the next poll() like any other result. The handle never joined the
    // multi, so the local record can simply free it on return.
    finished_.push_back({id, std::move(transfer->response), std::move(transfer->callback), ownerId,
                         owner != nullptr});
    return id;
  }
  transfers_.emplace(id, std::move(transfer));
  return id;
}

bool HttpClient::cancel(HttpRequestId id) {
  auto it = transfers_.find(id);
  if (it != transfers_.end()) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
    return true;
  }
  return cancelFinished(id);
}

void HttpClient::cancelAll() {
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
  transfers_.clear();
  cancelAllFinished();
}

// Expects a transfer already off the multi and out of the map; the handle is freed on return. A
// reply such as 404 arrives here with CURLE_OK and keeps its status and body.
void HttpClient::finish(std::unique_ptr<Transfer> transfer, int curlCode) {
  HttpResponse& response = transfer->response;
  curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
  if (curlCode != CURLE_OK) {
    response.networkError = true;
    // The cap is tested first because curl reports the abort from writeBody only as a general
    // write error.
    if (transfer->capExceeded || curlCode == CURLE_FILESIZE_EXCEEDED) {
      response.error = "reply larger than " + std::to_string(transfer->maxBytes) + " bytes";
    } else if (transfer->errorBuffer[0]) {
      response.error = transfer->errorBuffer;
    } else {
      response.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    response.body.clear();  // never hand out half a body
    log::warn("http: \"%s\" failed: %s", addressForLog(response.url).c_str(), response.error.c_str());
  }
  finished_.push_back(
      {transfer->id, std::move(response), std::move(transfer->callback), transfer->owner, transfer->hasOwner});
}

void HttpClient::poll() {
  auto* multi = static_cast<CURLM*>(multi_);
  if (!transfers_.empty()) {
    // Reset before resuming, since a resumed transfer may call writeBody at once and has to count
    // against this poll's budget.
    polledBytes_ = 0;
    for (auto& [id, transfer] : transfers_) {
      if (!transfer->paused) continue;
      // Cleared before the call, because writeBody may set it again during it.
      transfer->paused = false;
      // May hand over the held chunk at once, through writeBody.
      curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      auto id = static_cast<HttpRequestId>(reinterpret_cast<uintptr_t>(priv));
      CURLcode code = msg->data.result;  // read before the handle goes
      auto it = transfers_.find(id);
      if (it == transfers_.end()) continue;
      // Taken out of the map first, so that the record survives the erase and finish() can own it.
      std::unique_ptr<Transfer> transfer = std::move(it->second);
      transfers_.erase(it);
      curl_multi_remove_handle(multi, transfer->easy);
      finish(std::move(transfer), code);
    }
  }
  // Runs even with no transfers, as refused requests wait only in finished_. It comes last because
  // callbacks may start or cancel requests and so change transfers_, which the loops above walk.
  deliver();
}

}  // namespace engine
