// Automation command `log`: the log lines captured since a sequence number.

#include "platform/automation/AutomationServer.h"
#include "platform/log/Log.h"

namespace tw {
namespace {

Json LogCommand(Engine&, const Json& r) {
  Json out = Json::array();
  for (const LogLine& line : Log::Since(AutomationServer::ArgOr<uint64_t>(r, "since", 0))) {
    out.push_back(Json{{"seq", line.seq}, {"level", LogLevelName(line.level)}, {"text", line.text}});
  }
  return out;
}

}  // namespace

TW_AUTOMATION_COMMAND("log", LogCommand);

}  // namespace tw
