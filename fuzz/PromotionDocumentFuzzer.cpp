// The cross-promotion documents (a feed's links and its names and descriptions) and the
// promotional interstitial's document, each read from the same text as its download reads it.

#include "ads/ChartBoostCredentials.h"
#include "ads/Credentials.h"
#include "ads/NamesAndDescription.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = tw::fuzz::AsText(data, size);
  tw::Credentials links;
  tw::NamesAndDescription names;
  tw::ChartBoostCredentials promotion;
  // Each reads the whole text, whatever the others made of it.
  (void)tw::FillFromJsonText(links, text);
  (void)tw::FillFromJsonText(names, text);
  (void)tw::FillFromJsonText(promotion, text);
  return 0;
}
