// The browser build's picture worker (picture-worker.js): decodes one
// downloaded picture per message off the page's main thread, with the same
// checks as every picture (picture_loader), and replies with the pixels or
// the reason it was refused. PictureDecoder (picture_decoder_web.cpp) sends
// only pictures whose header it has already accepted.
#include <emscripten/emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/picture_loader.h"

extern "C" EMSCRIPTEN_KEEPALIVE void decodePicture(char* data, int size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string refusal;
  auto texture = engine::decodePictureQuietly(bytes, &refusal);
  int32_t header[2] = {texture ? texture->width() : 0, texture ? texture->height() : 0};
  std::vector<char> reply(reinterpret_cast<char*>(header), reinterpret_cast<char*>(header) + sizeof header);
  if (texture) {
    const std::vector<uint8_t>& pixels = texture->pixels();
    reply.insert(reply.end(), pixels.begin(), pixels.end());
  } else {
    reply.insert(reply.end(), refusal.begin(), refusal.end());
  }
  emscripten_worker_respond(reply.data(), static_cast<int>(reply.size()));
}
