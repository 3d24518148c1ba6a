// PictureDecoder's parts shared by both builds: the checks and decode of one
// job, and the delivery of finished jobs on the polling thread.
#include "engine/render/picture_decoder.h"
#include "engine/render/picture_header.h"
#include "engine/render/picture_loader.h"

namespace engine {

PictureDecoder::PictureDecoder(std::string what, LogLevel refusalLevel)
    : what_(std::move(what)), refusalLevel_(refusalLevel) {}

void PictureDecoder::run(Job& job) {
  const std::vector<uint8_t>& bytes = job.bytes ? *job.bytes : std::vector<uint8_t>{};
  int w = 0, h = 0;
  if (!pictureHeaderSize(bytes, &w, &h)) {
    job.refusal = "not a picture (" + std::to_string(bytes.size()) + " bytes)";
  } else if (std::string why = pictureSizeRefusal(w, h, job.maxSide); !why.empty()) {
    job.refusal = why;
  } else {
    job.texture = decodePictureQuietly(bytes, &job.refusal);
    if (job.texture) job.texture->setName(job.name);
  }
  job.bytes = nullptr;
}

void PictureDecoder::deliver(std::vector<Job>& done) {
  for (Job& job : done) {
    if (!job.texture)
      log::write(refusalLevel_, "%s \"%s\" refused: %s", what_.c_str(), job.name.c_str(), job.refusal.c_str());
    if (job.hasOwner && !Tracked::alive(job.owner)) continue;
    if (job.done) job.done(std::move(job.texture));
  }
}

}  // namespace engine
