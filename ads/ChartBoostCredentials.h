#pragma once
// The promotional-interstitial document: which game is promoted first and the store links of the
// first and second game.

#include <string>

#include "platform/json/JsonFields.h"

namespace tw {

struct ChartBoostCredentials {
  std::string FirstGameBundleID;  // store identifier of the first promoted game
  std::string Gameurl1;           // store link of the first game
  std::string Gameurl2;           // store link of the second game (promoted when the first is this app)

  static void Describe(JsonFields<ChartBoostCredentials>& f) {
    f.Field("FirstGameBundleID", &ChartBoostCredentials::FirstGameBundleID)
        .Field("Gameurl1", &ChartBoostCredentials::Gameurl1)
        .Field("Gameurl2", &ChartBoostCredentials::Gameurl2);
  }
};

}  // namespace tw
