// Automation commands on the frames the server drives: `step`, `advance` and `time`. They need the
// server's own FrameDriver, which a command registered with TW_AUTOMATION_COMMAND never sees.

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

Json TimeJson(const Engine& engine) {
  const TimeState& t = engine.time();
  return Json{{"timeScale", t.timeScale},         {"time", t.time},
              {"unscaledTime", t.unscaledTime},   {"frameCount", t.frameCount},
              {"frameTime", t.unscaledDeltaTime}, {"deltaTime", t.deltaTime}};
}

}  // namespace

void AutomationServer::RegisterFrameCommands() {
  Register("step", [this](const Json& r) {
    int frames = ArgOr<int>(r, "frames", 1);
    if (frames < 0 || frames > 10'000'000) throw AutomationError("\"frames\" out of range");
    driver_.Step(frames);
    return TimeJson(engine_);
  });
  Register("advance", [this](const Json& r) {
    double seconds = Arg<double>(r, "seconds");
    if (!(seconds >= 0.0) || seconds > 86400.0) throw AutomationError("\"seconds\" out of range");
    driver_.Advance(seconds);
    return TimeJson(engine_);
  });
  Register("time", [this](const Json&) { return TimeJson(engine_); });
}

}  // namespace tw
