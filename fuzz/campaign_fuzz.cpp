// House-ad server replies from arbitrary bytes, read as a campaign.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/house_ad_campaign.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceLog();
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (HxAds::IsNoCampaignReply(body)) return 0;
  std::string error;
  (void)HxAds::ReadCampaign(body, &error);
  return 0;
}
