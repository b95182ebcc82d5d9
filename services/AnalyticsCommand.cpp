// The automation command "analytics": the events of the engine's analytics record.
// {"cmd": "analytics", "service"?: "GameAnalytics", "since"?: seq} ->
// {"events": [{"seq", "time", "service", "name", "params"}...], "last": newest seq}

#include "platform/automation/AutomationServer.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"

namespace tw {
namespace {

Json AnalyticsCommand(Engine& engine, const Json& request) {
  std::string service;
  int64_t since = 0;
  if (request.contains("service")) {
    if (!request["service"].is_string()) throw AutomationError("analytics: service must be a text");
    service = request["service"].get<std::string>();
  }
  if (request.contains("since")) {
    if (!request["since"].is_number_integer()) throw AutomationError("analytics: since must be a whole number");
    since = request["since"].get<int64_t>();
  }
  const AnalyticsRecord& record = AnalyticsRecord::Of(engine);
  Json events = Json::array();
  for (const auto& e : record.Query(service, since)) events.push_back(e.ToJson());
  return Json{{"events", std::move(events)}, {"last", record.lastSeq()}};
}

}  // namespace

TW_AUTOMATION_COMMAND("analytics", AnalyticsCommand);

}  // namespace tw
