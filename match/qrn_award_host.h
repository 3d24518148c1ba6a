// What a duel mode lends its reward targets: the glass pane and burst effect
// templates and the speed a broken target adds to the final ball. The mode
// component of each duel family (1 and 3) implements it and registers itself
// on creation; targets ask the host of their own family.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Component;
class Template;
}  // namespace engine

class Qrn_AwardHost {
 public:
  virtual ~Qrn_AwardHost() = default;
  virtual std::shared_ptr<const engine::Template> GetGlassPrefab() const = 0;
  virtual std::shared_ptr<const engine::Template> GetEffectPrefab() const = 0;
  virtual float GetBallAddSpeed() const = 0;

  // `host` is a component that also derives from Qrn_AwardHost; it is held by
  // a checked handle, so a destroyed mode simply stops being the host.
  static void Register(int32_t family, engine::Component* host);
  static void Unregister(int32_t family, const engine::Component* host);
  // The live host of a family, or nullptr.
  static Qrn_AwardHost* Of(int32_t family);
};
