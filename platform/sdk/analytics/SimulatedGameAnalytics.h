#pragma once
// The GameAnalytics SDK as this build simulates it: every call becomes an event of service
// "GameAnalytics" in the engine's AnalyticsRecord. Names and params:
//   "initialize"  {"type": "initialize"}
//   "progression" {"type": "progression", "status": "Start"|"Complete"|"Fail",
//                  "progression01", "progression02", "progression03"}
//   <eventId>     {"type": "design"[, "fields": {...}][, "mergeFields": true]}
//   "tracking_request" {"type": "tracking", "answer": "Authorized"|...}
// Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/sdk/analytics/GATrackingAnswer.h"
#include "platform/sdk/analytics/GameAnalyticsSdk.h"

namespace tw {

class SimulatedGameAnalytics final : public GameAnalyticsSdk {
 public:
  static constexpr const char* kService = "GameAnalytics";

  explicit SimulatedGameAnalytics(Engine& engine) : engine_(engine) {}

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                           const std::string& progression02, const std::string& progression03) override;
  void NewDesignEvent(const std::string& eventId) override;
  void NewDesignEvent(const std::string& eventId, const nlohmann::json& customFields, bool mergeFields) override;
  void RequestTrackingAuthorization(GameAnalyticsAttListener& listener) override;

  // The answer the next tracking requests get (Authorized unless set).
  void SetTrackingAnswer(GATrackingAnswer answer) { trackingAnswer_ = answer; }

 private:
  Engine& engine_;
  bool initialized_ = false;
  GATrackingAnswer trackingAnswer_ = GATrackingAnswer::Authorized;
};

}  // namespace tw
