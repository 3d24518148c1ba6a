// PictureDecoder on the desktop: one worker thread, fed through a queue under
// a mutex; finished jobs wait under the same mutex for poll().
#include "engine/render/picture_decoder.h"

namespace engine {

// Queued and finished jobs are dropped without callbacks, but join() waits for a decode under way.
PictureDecoder::~PictureDecoder() {
  {
    // Set under the mutex so the worker cannot miss it between testing its predicate and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PictureDecoder::decode(Bytes bytes, std::string name, int maxSide, Done done, const Tracked* owner) {
  Job job{std::move(bytes), std::move(name), maxSide, std::move(done), owner ? owner->objectId() : ObjectId{},
          owner != nullptr, nullptr, {}};
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
}

void PictureDecoder::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    if (stopping_) return;
    Job job = std::move(queued_.front());
    queued_.pop_front();
    ++decoding_;
    // The decode runs unlocked so decode() and poll() need not wait for it; decoding_ keeps the
    // job counted in pending() meanwhile.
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
    done.swap(finished_);
  }
  // Runs outside the lock, since a callback may call decode() or pending(), which take the same
  // mutex.
  deliver(done);
}

size_t PictureDecoder::pending() const {
  std::lock_guard lock(mutex_);
  return queued_.size() + decoding_ + finished_.size();
}

}  // namespace engine
