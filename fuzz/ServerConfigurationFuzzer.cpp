// The server ad configuration document as its download reads it: parsed, checked for "AdIds",
// filled into the entry list, and every entry's delays read as the facade takes them.

#include "ads/AdsToShowFlagStructList.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json document;
  if (!tw::ParseJsonText(tw::fuzz::AsText(data, size), document)) return -1;
  if (!(document.is_object() && document.contains("AdIds"))) return 0;
  tw::AdsToShowFlagStructList parsed;
  if (!tw::FillFromJson(parsed, document)) return 0;
  for (const tw::AdsToShowFlagStruct& entry : parsed.AdIds) {
    (void)tw::ShowAdsFlag_ServerDownload::ParseDelay(entry.InGameAdsDelayTime);
    (void)tw::ShowAdsFlag_ServerDownload::ParseDelay(entry.InterstitialAdDelayTime);
    (void)tw::ShowAdsFlag_ServerDownload::ParseDelay(entry.RewardedAdDelayTime);
  }
  return 0;
}
