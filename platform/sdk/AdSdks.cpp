#include "platform/sdk/AdSdks.h"

#include "platform/net/WebService.h"
#include "platform/sdk/SdkScreens.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"

namespace tw {

// The web service the SDKs fetch through is made first, so that it is torn down after them
// (services go newest first).
AdSdks::AdSdks(Engine& engine) : engine_(engine) {
  engine_.GetService<WebService>();
  SdkScreens::Start(engine_);
}

AdSdks::~AdSdks() {
  max_.reset();
  admob_.reset();
}

AdmobSdk& AdSdks::admob() {
  if (!admob_) admob_ = std::make_unique<SimulatedAdmob>(engine_);
  return *admob_;
}

MaxSdk& AdSdks::max() {
  if (!max_) max_ = std::make_unique<SimulatedMax>(engine_);
  return *max_;
}

SimulatedAdmob* AdSdks::simulatedAdmob() { return dynamic_cast<SimulatedAdmob*>(&admob()); }

SimulatedMax* AdSdks::simulatedMax() { return dynamic_cast<SimulatedMax*>(&max()); }

void AdSdks::SetAdmob(std::unique_ptr<AdmobSdk> sdk) {
  if (sdk) admob_ = std::move(sdk);
}

void AdSdks::SetMax(std::unique_ptr<MaxSdk> sdk) {
  if (sdk) max_ = std::move(sdk);
}

}  // namespace tw
