#pragma once
// The ByteBrew SDK as this build simulates it: every call becomes an event of service "ByteBrew"
// in the engine's AnalyticsRecord: "initialize" {} and custom events under their own name with
// their parameters as params. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/sdk/analytics/ByteBrewSdk.h"

namespace tw {

class SimulatedByteBrew final : public ByteBrewSdk {
 public:
  static constexpr const char* kService = "ByteBrew";

  explicit SimulatedByteBrew(Engine& engine) : engine_(engine) {}

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void NewCustomEvent(const std::string& eventName) override;
  void NewCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override;
  // How many times Initialize ran.
  int initializeCount() const { return initializeCount_; }

 private:
  Engine& engine_;
  bool initialized_ = false;
  int initializeCount_ = 0;
};

}  // namespace tw
