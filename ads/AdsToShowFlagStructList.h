#pragma once
// The server ad configuration document: the entries for all of the maker's apps.

#include <vector>

#include "ads/AdsToShowFlagStruct.h"
#include "platform/json/JsonFields.h"

namespace tw {

struct AdsToShowFlagStructList {
  std::vector<AdsToShowFlagStruct> AdIds;  // cleared once applied
  bool hasAdIds = false;                   // the document carried "AdIds" (not read from JSON)

  static void Describe(JsonFields<AdsToShowFlagStructList>& f) { f.Field("AdIds", &AdsToShowFlagStructList::AdIds); }
};

}  // namespace tw
