#pragma once
// The engine's ad SDK instances: the simulated AdMob and AppLovin MAX SDKs unless a test or a
// platform build puts others in. The simulated ones are made on first use (so the ad server
// answers only games that ask for ads). One per engine; main thread only.

#include <memory>

#include "platform/runtime/Engine.h"
#include "platform/sdk/admob/AdmobSdk.h"
#include "platform/sdk/max/MaxSdk.h"

namespace tw {

class SimulatedAdmob;
class SimulatedMax;

class AdSdks final : public EngineService {
 public:
  explicit AdSdks(Engine& engine);
  ~AdSdks() override;

  static AdSdks& Of(Engine& engine) { return engine.GetService<AdSdks>(); }

  AdmobSdk& admob();
  MaxSdk& max();
  // Whether an SDK has been made (asked for or put in); asking does not make it.
  bool hasAdmob() const { return admob_ != nullptr; }
  bool hasMax() const { return max_ != nullptr; }
  // The simulated SDKs, for their settings and the UI that draws their ads; nullptr when replaced.
  SimulatedAdmob* simulatedAdmob();
  SimulatedMax* simulatedMax();
  // Replace an SDK (null is ignored).
  void SetAdmob(std::unique_ptr<AdmobSdk> sdk);
  void SetMax(std::unique_ptr<MaxSdk> sdk);

 private:
  Engine& engine_;
  std::unique_ptr<AdmobSdk> admob_;
  std::unique_ptr<MaxSdk> max_;
};

}  // namespace tw
