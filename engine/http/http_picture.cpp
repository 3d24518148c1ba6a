// Downloaded pictures: header size check, then the render module's decoder.
#include "engine/http/http_picture.h"

#include "engine/core/log.h"
#include "engine/render/picture_header.h"
#include "engine/render/picture_loader.h"

namespace engine {

std::shared_ptr<Texture> decodeDownloadedPicture(const std::vector<uint8_t>& bytes, const std::string& name,
                                                 int maxSide) {
  int w = 0, h = 0;
  if (!pictureHeaderSize(bytes, &w, &h)) {
    log::warn("downloaded picture \"%s\" refused: not a picture (%zu bytes)", name.c_str(), bytes.size());
    return nullptr;
  }
  // w and h hold the header's claimed size only once the check above has succeeded, so this test
  // comes second. An empty string means the size is accepted; other text is the reason, which goes
  // to the log.
  if (std::string why = pictureSizeRefusal(w, h, maxSide); !why.empty()) {
    log::warn("downloaded picture \"%s\" refused: %s", name.c_str(), why.c_str());
    return nullptr;
  }
  return decodePicture(bytes, name);
}

}  // namespace engine
