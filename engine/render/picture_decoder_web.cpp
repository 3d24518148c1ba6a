// PictureDecoder in the browser build, which has no threads (they would need
// SharedArrayBuffer, so cross-origin isolation headers from every server the
// page is put on): the header checks run here, the decode runs in the page's
// worker script picture-worker.js (picture_worker.cpp), and the pixels come
// back as a message between frames. poll() delivers them as on the desktop.
//
// The worker may never answer: its script or its module failed to load (a
// page copied without them, a server that refuses them) or it died. An error
// event on it, or no reply for kWorkerSilence while pictures wait, counts as
// failed for the whole page: one log line says so, and from then on poll()
// decodes the pictures itself, one a frame, so none waits for ever. A reply
// that comes after all is dropped.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/picture_header.h"
#include "engine/render/picture_loader.h"

namespace engine {
namespace {

// Long enough for a first call's script load and module compile on a busy
// machine, and for a 4096x4096 decode; short enough that a player waits
// seconds, not for ever.
constexpr double kWorkerSilenceMs = 8000;

// One worker for the page, started with the first picture and kept: pictures
// are few, and a worker costs a script load and a module compile. Its error
// event is kept on the page for poll() to read.
struct PageWorker {
  worker_handle handle = -1;
  bool failed = false;
  double lastHeard = 0;  // the last reply, or the first call since the worker last went quiet
  size_t waiting = 0;    // calls sent and not answered, over every decoder
};

PageWorker& pageWorker() {
  static PageWorker worker = [] {
    PageWorker w;
    w.handle = emscripten_create_worker("picture-worker.js");
    EM_ASM(
        {
          var info = Browser.workers[$0];
          info.worker.addEventListener("error", function(e) {
            info.aaFailed = true;
            e.preventDefault();  // said once in the game's log, not again in the console
          });
        },
        w.handle);
    return w;
  }();
  return worker;
}

// Marks the page's worker failed, once, saying why; true when it has failed.
bool workerFailed(PageWorker& worker) {
  if (worker.failed) return true;
  std::string why;
  if (EM_ASM_INT({ return Browser.workers[$0] && Browser.workers[$0].aaFailed ? 1 : 0; }, worker.handle)) {
    why = "its script or module did not load, or it stopped on an error";
  } else if (worker.waiting > 0 && emscripten_get_now() - worker.lastHeard > kWorkerSilenceMs) {
    why = "no reply in " + std::to_string(static_cast<int>(kWorkerSilenceMs / 1000)) + " s";
  } else {
    return false;
  }
  worker.failed = true;
  log::error("picture worker picture-worker.js failed (%s): pictures are decoded on the main thread instead",
             why.c_str());
  return true;
}

int32_t readInt(const char* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// Owned by the worker's reply: a decoder gone in the meantime, or one that
// took the job back when the worker failed, leaves `decoder` null and the
// reply is dropped.
struct PictureDecoder::WorkerCall {
  PictureDecoder* decoder;
  Job job;

  // Reply: width, height (int32 each), then the RGBA rows; or 0, 0 and why the picture was refused.
  static void replied(char* data, int size, void* arg) {
    auto* call = static_cast<WorkerCall*>(arg);
    PageWorker& worker = pageWorker();
    worker.lastHeard = emscripten_get_now();
    if (worker.waiting > 0) --worker.waiting;
    if (PictureDecoder* decoder = call->decoder) {
      Job& job = call->job;
      job.bytes = nullptr;
      int32_t w = size >= 8 ? readInt(data) : 0, h = size >= 8 ? readInt(data + 4) : 0;
      if (w > 0 && h > 0 && size_t(size) == 8 + size_t(w) * size_t(h) * 4) {
        job.texture = Texture::fromPixels(w, h, std::vector<uint8_t>(data + 8, data + size));
        job.texture->setName(job.name);
      } else {
        job.refusal = size > 8 ? std::string(data + 8, data + size) : "the picture worker gave no answer";
      }
      auto& calls = decoder->workerCalls_;
      calls.erase(std::find(calls.begin(), calls.end(), call));
      decoder->finished_.push_back(std::move(job));
    }
    delete call;
  }
};

PictureDecoder::~PictureDecoder() {
  for (WorkerCall* call : workerCalls_) call->decoder = nullptr;
}

void PictureDecoder::decode(Bytes bytes, std::string name, int maxSide, Done done, const Tracked* owner) {
  Job job{std::move(bytes), std::move(name), maxSide, std::move(done), owner ? owner->objectId() : ObjectId{},
          owner != nullptr, nullptr, {}};
  const std::vector<uint8_t>& data = job.bytes ? *job.bytes : std::vector<uint8_t>{};
  int w = 0, h = 0;
  if (!pictureHeaderSize(data, &w, &h)) {
    job.refusal = "not a picture (" + std::to_string(data.size()) + " bytes)";
  } else if (std::string why = pictureSizeRefusal(w, h, maxSide); !why.empty()) {
    job.refusal = why;
  } else if (PageWorker& worker = pageWorker(); worker.failed) {
    onFrameThread_.push_back(std::move(job));
    return;
  } else {
    // The bytes are copied into the message; the job keeps them in case the
    // worker fails and they are decoded here after all.
    auto* call = new WorkerCall{this, std::move(job)};
    workerCalls_.push_back(call);
    if (worker.waiting++ == 0) worker.lastHeard = emscripten_get_now();
    emscripten_call_worker(worker.handle, "decodePicture",
                           reinterpret_cast<char*>(const_cast<uint8_t*>(call->job.bytes->data())),
                           static_cast<int>(call->job.bytes->size()), &WorkerCall::replied, call);
    return;
  }
  job.bytes = nullptr;
  finished_.push_back(std::move(job));
}

void PictureDecoder::poll() {
  if (!workerCalls_.empty() && workerFailed(pageWorker())) {
    // The calls stay with the worker, emptied, for a reply that may yet come.
    for (WorkerCall* call : workerCalls_) {
      onFrameThread_.push_back(std::move(call->job));
      call->decoder = nullptr;
    }
    workerCalls_.clear();
  }
  if (!onFrameThread_.empty()) {
    Job job = std::move(onFrameThread_.front());
    onFrameThread_.pop_front();
    run(job);
    finished_.push_back(std::move(job));
    // Counted on the page, for its reports (the browser test reads it).
    EM_ASM({ Module.aaPicturesDecodedOnPage = (Module.aaPicturesDecodedOnPage || 0) + 1; });
  }
  std::vector<Job> done;
  done.swap(finished_);
  deliver(done);
}

size_t PictureDecoder::pending() const { return workerCalls_.size() + onFrameThread_.size() + finished_.size(); }

}  // namespace engine
