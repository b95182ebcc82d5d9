#pragma once
// What AdMob's initialisation reports: the state of every mediation adapter, by class name.

#include <map>
#include <string>

namespace tw {

enum class AdmobAdapterState { NotReady, Ready };

// "NotReady", "Ready".
inline const char* AdmobAdapterStateName(AdmobAdapterState state) {
  return state == AdmobAdapterState::Ready ? "Ready" : "NotReady";
}

struct AdmobAdapterStatus {
  AdmobAdapterState initializationState = AdmobAdapterState::NotReady;
  std::string description;
  int latencyMs = 0;  // how long the adapter took to start
};

struct AdmobInitializationStatus {
  std::map<std::string, AdmobAdapterStatus> adapterStatusMap;

  const std::map<std::string, AdmobAdapterStatus>& getAdapterStatusMap() const { return adapterStatusMap; }
};

}  // namespace tw
