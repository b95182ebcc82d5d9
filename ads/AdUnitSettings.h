#pragma once
// What the two network adapters share about their ad unit ids: taking them from the settings,
// telling a placeholder from a real id, the one start-up warning for placeholders (which never
// prints an id), and the setting that switches the networks off. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "ads/NoNetworkAdsAdapter.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Settings.h"

namespace tw::AdUnitSettings {

// "ads.networks": "none" runs the game without ad networks (a NoNetworkAdsAdapter stands in).
inline constexpr const char* kNetworksKey = "ads.networks";
// "ads.simulation.displaySeconds": how long a simulated full-screen ad stays up before it closes
// by itself (0: until it is closed).
inline constexpr const char* kDisplaySecondsKey = "ads.simulation.displaySeconds";

// The networks are switched off for this run.
inline bool NetworksOff(const Settings& settings) { return settings.GetString(kNetworksKey, "") == "none"; }

// With ads switched off, `adapter` stands aside: it is disabled, never starts, and a
// NoNetworkAdsAdapter on its object serves the facade instead. Answers whether it stood aside.
inline bool StandAsideIfNetworksOff(Component& adapter) {
  if (!NetworksOff(adapter.engine().settings())) return false;
  if (!adapter.GetComponent<NoNetworkAdsAdapter>()) adapter.gameObject().AddComponent<NoNetworkAdsAdapter>();
  adapter.SetEnabled(false);
  return true;
}

// Overwrites `field` with the setting `key` when it is present.
inline void Take(const Settings& settings, const char* key, std::string& field) {
  if (settings.Has(key)) field = settings.GetString(key, field);
}

// An id no real ad can be served for: empty, a placeholder of the "ENTER_..._HERE" kind, or one
// of Google's public sample units.
inline bool IsPlaceholder(const std::string& id) {
  return id.empty() || id.rfind("ENTER_", 0) == 0 || id.rfind("ca-app-pub-3940256099942544", 0) == 0;
}

// The names of the fields (never their values) that still hold placeholders.
inline std::vector<std::string> PlaceholderFields(
    const std::vector<std::pair<const char*, const std::string*>>& units) {
  std::vector<std::string> names;
  for (const auto& [name, id] : units) {
    if (IsPlaceholder(*id)) names.push_back(name);
  }
  return names;
}

// "a, b and c".
inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// One warning naming the fields of `network` that still hold placeholders (never their values);
// nothing when none do.
inline void WarnOfPlaceholders(const std::string& network,
                               const std::vector<std::pair<const char*, const std::string*>>& units) {
  const std::vector<std::string> fields = PlaceholderFields(units);
  if (fields.empty()) return;
  Log::Warning(network + ": " + JoinNames(fields) + (fields.size() == 1 ? " holds" : " hold") +
               " a placeholder; no real " + network + " ads can be served with this build");
}

}  // namespace tw::AdUnitSettings
