// Automation command `screenshot`: renders the current frame offscreen into a PNG, so a session
// driven from outside can look at what a player would see at that moment.

#include "platform/automation/AutomationServer.h"
#include "platform/render/Screenshot.h"

namespace tw {
namespace {

Json ScreenshotCommand(Engine& engine, const Json& request) {
  if (!request.contains("file") || !request.at("file").is_string() || request.at("file").get<std::string>().empty()) {
    throw AutomationError("missing \"file\" (the PNG to write)");
  }
  const std::string file = request.at("file").get<std::string>();
  auto size = [&](const char* key, int fallback) {
    if (!request.contains(key)) return fallback;
    const Json& v = request.at(key);
    if (!v.is_number_integer() || v.get<int>() < 16 || v.get<int>() > 4096) {
      throw AutomationError(std::string("\"") + key + "\" must be a whole number of pixels, 16 to 4096");
    }
    return v.get<int>();
  };
  const int width = size("width", 1280);
  const int height = size("height", 720);
  if (!RenderScreenshot(engine, file, width, height)) throw AutomationError("could not render or write " + file);
  return Json{{"file", file}, {"width", width}, {"height", height}};
}

}  // namespace

TW_AUTOMATION_COMMAND("screenshot", ScreenshotCommand);

}  // namespace tw
