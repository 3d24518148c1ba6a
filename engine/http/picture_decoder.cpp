/*
 * Moves jobs through two queues guarded by one mutex: decode() appends to queued_, a single worker
 * thread takes jobs from the front and runs them one at a time, and poll() empties finished_ and
 * calls back on its own thread. A refused job travels the same path with a null texture and a
 * reason.
 */
#include "engine/http/picture_decoder.h"

#include "engine/core/log.h"
#include "engine/http/http_picture.h"
#include "engine/render/picture_loader.h"

namespace engine {

// A decode in progress runs to its end before join() returns; jobs still queued or not yet polled
// are discarded without a callback.
PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PictureDecoder::decode(std::vector<uint8_t> bytes, std::string name, int maxSide, Done done,
                            const Tracked* owner) {
  Job job{std::move(bytes), std::move(name), maxSide, std::move(done), owner ? owner->objectId() : ObjectId{},
          owner != nullptr, nullptr, {}};
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
}

void PictureDecoder::run(Job& job) {
  int w = 0, h = 0;
  if (!pictureHeaderSize(job.bytes, &w, &h)) {
    job.refusal = "not a picture (" + std::to_string(job.bytes.size()) + " bytes)";
  } else if (std::string why = pictureSizeRefusal(w, h, job.maxSide); !why.empty()) {
    job.refusal = why;
  } else {
    job.texture = decodePictureQuietly(job.bytes, &job.refusal);
    if (job.texture) job.texture->setName(job.name);
  }
  job.bytes = {};
}

void PictureDecoder::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    if (stopping_) return;
    Job job = std::move(queued_.front());
    queued_.pop_front();
    // Counts the job while it is in neither queue, so pending() does not drop during the unlocked
    // decode.
    ++decoding_;
    lock.unlock();
    run(job);
    lock.lock();
    --decoding_;
    finished_.push_back(std::move(job));
  }
}

void PictureDecoder::poll() {
  std::vector<Job> done;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that callbacks run without the mutex; one that calls decode() would otherwise
    // deadlock.
    done.swap(finished_);
  }
  for (Job& job : done) {
    if (!job.texture) log::warn("downloaded picture \"%s\" refused: %s", job.name.c_str(), job.refusal.c_str());
    if (job.hasOwner && !Tracked::alive(job.owner)) continue;
    if (job.done) job.done(std::move(job.texture));
  }
}

size_t PictureDecoder::pending() const {
  std::lock_guard lock(mutex_);
  return queued_.size() + decoding_ + finished_.size();
}

}  // namespace engine
