/*
 * Stands in for the SDK by turning its calls into AnalyticsRecord entries under one service name.
 * A "type" field in the params tells the kinds of event apart, since design events use their own
 * id as the name. The only state is the initialized flag, which limits the start event to one, and
 * the preset tracking answer.
 */
#include "platform/sdk/analytics/SimulatedGameAnalytics.h"

#include "platform/log/Log.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"

namespace tw {

const char* ToString(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  return "Start";
}

void SimulatedGameAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  AnalyticsRecord::Of(engine_).Record(kService, "initialize", {{"type", "initialize"}});
}

// Events before Initialize are still recorded: the real SDK queues them until it starts.
void SimulatedGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                                 const std::string& progression02, const std::string& progression03) {
  // The event name is fixed; the level is told only by the three parts, kept as separate fields so
  // that a reader need not split a joined id.
  AnalyticsRecord::Of(engine_).Record(kService, "progression",
                                      {{"type", "progression"},
                                       {"status", ToString(status)},
                                       {"progression01", progression01},
                                       {"progression02", progression02},
                                       {"progression03", progression03}});
}

void SimulatedGameAnalytics::NewDesignEvent(const std::string& eventId) {
  AnalyticsRecord::Of(engine_).Record(kService, eventId, {{"type", "design"}});
}

void SimulatedGameAnalytics::NewDesignEvent(const std::string& eventId, const nlohmann::json& customFields,
                                            bool mergeFields) {
  // Custom fields that are not an object become {}, so "fields" is present in each event from this
  // overload and absent from the other one.
  nlohmann::json params{{"type", "design"},
                        {"fields", customFields.is_object() ? customFields : nlohmann::json::object()}};
  // Only the request to merge is noted, and only when true; no fields are combined here.
  if (mergeFields) params["mergeFields"] = true;
  AnalyticsRecord::Of(engine_).Record(kService, eventId, std::move(params));
}

void SimulatedGameAnalytics::RequestTrackingAuthorization(GameAnalyticsAttListener& listener) {
  // Indexed by the enum's numeric value, so the order must match GATrackingAnswer: Denied is 2 and
  // picks "Denied".
  static constexpr const char* kAnswers[] = {"NotDetermined", "Restricted", "Denied", "Authorized"};
  // Recorded before the listener runs, so events the listener sends get higher sequence numbers
  // than the request.
  AnalyticsRecord::Of(engine_).Record(kService, "tracking_request",
                                      {{"type", "tracking"}, {"answer", kAnswers[static_cast<int>(trackingAnswer_)]}});
  switch (trackingAnswer_) {
    case GATrackingAnswer::NotDetermined:
      listener.GameAnalyticsATTListenerNotDetermined();
      break;
    case GATrackingAnswer::Restricted:
      listener.GameAnalyticsATTListenerRestricted();
      break;
    case GATrackingAnswer::Denied:
      listener.GameAnalyticsATTListenerDenied();
      break;
    case GATrackingAnswer::Authorized:
      listener.GameAnalyticsATTListenerAuthorized();
      break;
  }
}

}  // namespace tw
