// The per-family registry of the duel modes that lend their reward targets templates.
#include "match/qrn_award_host.h"

#include <map>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"

namespace {
std::map<int32_t, engine::Handle<engine::Component>>& hosts() {
  static std::map<int32_t, engine::Handle<engine::Component>> table;
  return table;
}
}  // namespace

void Qrn_AwardHost::Register(int32_t family, engine::Component* host) {
  // A null host passes this check and is stored as an empty handle, for which Of returns nullptr.
  if (host && !dynamic_cast<Qrn_AwardHost*>(host)) {
    engine::log::error("Qrn_AwardHost::Register: the component of family %d is no Qrn_AwardHost", family);
    return;
  }
  // A later registration for the same family replaces the earlier one.
  hosts()[family] = host;
}

void Qrn_AwardHost::Unregister(int32_t family, const engine::Component* host) {
  auto it = hosts().find(family);
  // Erases only the caller's own entry: if a new mode registered before the old one leaves, the
  // new one stays.
  if (it != hosts().end() && it->second.get() == host) hosts().erase(it);
}

Qrn_AwardHost* Qrn_AwardHost::Of(int32_t family) {
  auto it = hosts().find(family);
  if (it == hosts().end()) return nullptr;
  // Casts sideways from the component to its host interface; an empty handle yields nullptr.
  return dynamic_cast<Qrn_AwardHost*>(it->second.get());
}
