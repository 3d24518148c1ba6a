// Pictures from arbitrary bytes, decoded from memory as content pictures and
// as downloaded ones (the smaller side limit).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/http/http_picture.h"
#include "engine/render/picture_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceLog();
  std::vector<uint8_t> bytes(data, data + size);
  std::string refusal;
  (void)engine::decodePictureQuietly(bytes, &refusal);
  (void)engine::decodeDownloadedPicture(bytes, "fuzz", 256);
  return 0;
}
