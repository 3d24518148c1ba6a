// PictureDecoder in the browser build, which has no threads (they would need
// SharedArrayBuffer, so cross-origin isolation headers from every server the
// page is put on): the header checks run here, the decode runs in the page's
// worker script picture-worker.js (picture_worker.cpp), and the pixels come
// back as a message between frames. poll() delivers them as on the desktop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/http/http_picture.h"
#include "engine/http/picture_decoder.h"
#include "engine/render/picture_loader.h"

namespace engine {
namespace {

// One worker for the page, started with the first picture and kept: pictures
// are few, and a worker costs a script load and a module compile.
worker_handle pageWorker() {
  static worker_handle worker = emscripten_create_worker("picture-worker.js");
  return worker;
}

int32_t readInt(const char* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// Owned by the worker's reply: a decoder gone in the meantime leaves
// `decoder` null and the reply is dropped.
struct PictureDecoder::WorkerCall {
  PictureDecoder* decoder;
  Job job;

  // Reply: width, height (int32 each), then the RGBA rows; or 0, 0 and why the picture was refused.
  static void replied(char* data, int size, void* arg) {
    auto* call = static_cast<WorkerCall*>(arg);
    if (PictureDecoder* decoder = call->decoder) {
      Job& job = call->job;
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

void PictureDecoder::decode(std::vector<uint8_t> bytes, std::string name, int maxSide, Done done,
                            const Tracked* owner) {
  Job job{{}, std::move(name), maxSide, std::move(done), owner ? owner->objectId() : ObjectId{}, owner != nullptr,
          nullptr, {}};
  int w = 0, h = 0;
  if (!pictureHeaderSize(bytes, &w, &h)) {
    job.refusal = "not a picture (" + std::to_string(bytes.size()) + " bytes)";
  } else if (std::string why = pictureSizeRefusal(w, h, maxSide); !why.empty()) {
    job.refusal = why;
  } else {
    auto* call = new WorkerCall{this, std::move(job)};
    workerCalls_.push_back(call);
    // The bytes are copied into the message.
    emscripten_call_worker(pageWorker(), "decodePicture", reinterpret_cast<char*>(bytes.data()),
                           static_cast<int>(bytes.size()), &WorkerCall::replied, call);
    return;
  }
  finished_.push_back(std::move(job));
}

void PictureDecoder::poll() {
  std::vector<Job> done;
  done.swap(finished_);
  for (Job& job : done) {
    if (!job.texture) log::warn("downloaded picture \"%s\" refused: %s", job.name.c_str(), job.refusal.c_str());
    if (job.hasOwner && !Tracked::alive(job.owner)) continue;
    if (job.done) job.done(std::move(job.texture));
  }
}

size_t PictureDecoder::pending() const { return workerCalls_.size() + finished_.size(); }

}  // namespace engine
