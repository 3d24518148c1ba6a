// Pictures decoded off the frame thread, so that no frame waits on a decode:
// a 2048x2048 picture takes tens of milliseconds, several frames' worth. The
// renderer decodes the content pictures it is about to draw through one, and
// HttpSystem the downloaded ones through another. decode() queues the bytes;
// poll() (run once a frame) hands each finished texture to its callback on the
// calling thread and writes the log line of a refused one there, so callbacks
// and log sinks never see the worker. A job started with an owner is dropped
// without a callback once the owner is gone.
//
// On the desktop one worker thread decodes, started with the first picture and
// joined by the destructor. The browser build has no threads: there the page's
// own worker script (picture-worker.js, picture_worker.cpp) decodes, and should
// that script fail to load, or stop answering, the pictures are decoded in
// poll() instead, one a frame (picture_decoder_web.cpp).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

class PictureDecoder {
 public:
  // The decoded picture, or nullptr when it was refused (already logged).
  using Done = std::function<void(std::shared_ptr<Texture>)>;
  // Encoded bytes, shared with whoever keeps them to decode again.
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

  // A refusal is logged at `refusalLevel` as `what` "name" refused: why.
  explicit PictureDecoder(std::string what = "downloaded picture", LogLevel refusalLevel = LogLevel::Warning);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // `name` names the picture in the log and on the texture; a picture over
  // maxSide pixels a side is refused from its header, before decoding.
  void decode(Bytes bytes, std::string name, int maxSide, Done done, const Tracked* owner = nullptr);
  void decode(std::vector<uint8_t> bytes, std::string name, int maxSide, Done done, const Tracked* owner = nullptr) {
    decode(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), std::move(name), maxSide, std::move(done),
           owner);
  }
  void poll();
  // Jobs queued, decoding or waiting for poll().
  size_t pending() const;

 private:
  struct Job {
    Bytes bytes;
    std::string name;
    int maxSide = 0;
    Done done;
    ObjectId owner;
    bool hasOwner = false;
    std::shared_ptr<Texture> texture;
    std::string refusal;
  };
  // The header checks, then the decode: touches nothing but the job.
  static void run(Job& job);
  void deliver(std::vector<Job>& done);
  void work();

  std::string what_;
  LogLevel refusalLevel_;

  // A job handed to the page's worker; it outlives this decoder if need be.
  struct WorkerCall;
  std::vector<WorkerCall*> workerCalls_;
  // Browser: jobs decoded in poll() since the page's worker failed.
  std::deque<Job> onFrameThread_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queued_;
  std::vector<Job> finished_;
  size_t decoding_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
