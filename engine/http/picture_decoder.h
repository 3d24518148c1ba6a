// Downloaded pictures decoded on a worker thread, so that no frame waits on a
// decode: a 2048x2048 picture takes tens of milliseconds, two frames' worth.
// decode() queues the bytes; poll() (run once a frame by HttpSystem) hands
// each finished texture to its callback on the calling thread and writes the
// log line of a refused one there, so callbacks and log sinks never see the
// worker. A job started with an owner is dropped without a callback once the
// owner is gone. The browser build has no threads: there the page's own
// worker script (picture-worker.js, picture_worker.cpp) decodes.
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
#include "engine/render/texture.h"

namespace engine {

class PictureDecoder {
 public:
  // The decoded picture, or nullptr when it was refused (already logged).
  using Done = std::function<void(std::shared_ptr<Texture>)>;

  PictureDecoder() = default;
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // `name` names the picture in the log and on the texture; a picture over
  // maxSide pixels a side is refused from its header, before decoding.
  void decode(std::vector<uint8_t> bytes, std::string name, int maxSide, Done done, const Tracked* owner = nullptr);
  void poll();
  // Jobs queued, decoding or waiting for poll().
  size_t pending() const;

 private:
  struct Job {
    std::vector<uint8_t> bytes;
    std::string name;
    int maxSide = 0;
    Done done;
    ObjectId owner;
    bool hasOwner = false;
    std::shared_ptr<Texture> texture;
    std::string refusal;
  };
  static void run(Job& job);
  void work();
  // A job handed to the page's worker; it outlives this decoder if need be.
  struct WorkerCall;
  std::vector<WorkerCall*> workerCalls_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queued_;
  std::vector<Job> finished_;
  size_t decoding_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
