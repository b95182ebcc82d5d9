// Automation request lines through the server the game runs (parse, dispatch, every registered
// command) against a fresh engine with one of the build list's scenes loaded. An input is up to
// kMaxLines request lines; its first byte picks the scene.
//
// Left out, so that a run stays on the protocol and inside the machine: `screenshot` (writes a file
// wherever it is told), `quit`, and `step` / `advance` beyond a few frames (they play the game;
// the soak run does that). Lines nested deeper than kMaxDepth are skipped: a deep `id` or `args`
// still overflows the stack in the parser's answer (a known fault whose fix bounds the depth the
// same way), and would stop every run at its first such input.

#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/FrameDriver.h"

namespace {

constexpr int kMaxLines = 16;
constexpr size_t kMaxDepth = 64;
constexpr double kMaxFrames = 10;
constexpr double kMaxSeconds = 0.2;

// Whether the harness sends `line` on to the server (see the header comment).
bool Sendable(const std::string& line) {
  if (!tw::JsonTextDepthWithin(line, kMaxDepth)) return false;
  const tw::Json request = tw::Json::parse(line, nullptr, false);
  if (!request.is_object()) return true;
  const auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string()) return true;
  const std::string name = cmd->get<std::string>();
  if (name == "screenshot" || name == "quit") return false;
  auto bounded = [&](const char* field, double limit) {
    const auto it = request.find(field);
    return it == request.end() || !it->is_number() || it->get<double>() <= limit;
  };
  if (name == "step") return bounded("frames", kMaxFrames);
  if (name == "advance") return bounded("seconds", kMaxSeconds);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return -1;
  std::unique_ptr<tw::Engine> engine = tw::fuzz::OfflineEngine();
  const auto& build = engine->scenes().buildList();
  if (!build.empty()) engine->scenes().LoadSceneNow(build[data[0] % build.size()]);
  tw::FrameDriver driver(*engine, 1.0 / 60);
  tw::AutomationServer server(*engine, driver);
  std::istringstream lines(std::string(tw::fuzz::AsText(data + 1, size - 1)));
  int sent = 0;
  for (std::string line; sent < kMaxLines && std::getline(lines, line);) {
    if (!Sendable(line)) continue;
    server.HandleLine(line);
    ++sent;
  }
  engine->Shutdown();
  return 0;
}
