// HttpSystem: polls the client once a frame.
#include "engine/http/http_system.h"

namespace engine {

HttpClient* HttpSystem::clientOf(const Scene& scene) {
  auto* system = scene.system<HttpSystem>();
  return system ? &system->client() : nullptr;
}

PictureDecoder* HttpSystem::picturesOf(const Scene& scene) {
  auto* system = scene.system<HttpSystem>();
  return system ? &system->pictures() : nullptr;
}

}  // namespace engine
