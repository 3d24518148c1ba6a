// AdvertisingIdPlugin over the settings store.
#include "engine/analytics/advertising_id.h"

#include "engine/analytics/never_log.h"
#include "engine/device/device_id.h"
#include "engine/store/settings_store.h"

namespace engine {

// Reuses the stored identifier, or stores a new one when that is not valid; it is on the never-log
// list before gaid() can return it.
void AdvertisingIdPlugin::requestGaid() {
  if (!gaid_.empty()) return;
  std::string id = store_->getString(kStoreKey);
  if (!DeviceId::isValid(id)) {
    id = DeviceId::generate();
    store_->setString(kStoreKey, id);
  }
  never_log::add(id);
  gaid_ = id;
}

}  // namespace engine
