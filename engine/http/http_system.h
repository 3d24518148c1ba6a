// The scene system that owns the frame's HTTP client and polls it at the point
// of the frame where network events are delivered, so every completion runs on
// the main thread between physics and UI events. Downloaded pictures are
// decoded off the frame thread by its PictureDecoder, delivered at the same point.
#pragma once

#include "engine/core/scene.h"
#include "engine/http/http_client.h"
#include "engine/render/picture_decoder.h"

namespace engine {

class HttpSystem : public SceneSystem {
 public:
  explicit HttpSystem(HttpLimits limits = {}) : client_(limits) {}

  HttpClient& client() { return client_; }
  // The client of the scene's HttpSystem, or nullptr when it has none.
  static HttpClient* clientOf(const Scene& scene);

  PictureDecoder& pictures() { return pictures_; }
  // The picture decoder of the scene's HttpSystem, or nullptr when it has none.
  static PictureDecoder* picturesOf(const Scene& scene);

  void deliverEvents(Scene&) override {
    client_.poll();
    pictures_.poll();
  }

 private:
  HttpClient client_;
  PictureDecoder pictures_;
};

}  // namespace engine
