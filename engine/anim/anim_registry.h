// Start-up registration of the animation module: its components by name for
// templates ("Animator", "PrimitiveMesh") and its resource loaders (clips and
// controllers). Safe to call more than once.
#pragma once

namespace engine {

void registerAnimModule();

}  // namespace engine
