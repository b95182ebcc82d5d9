// Scene and template documents through the real scene builder: parsed as the scene system reads a
// file, built (the shipped templates a document names included), activated, and played for a few
// frames, so every component's hooks meet the fields the document gives them. A template document
// ({"root": ...}) is built as a scene holding its root object.
//
// Documents nested deeper than kMaxDepth are skipped: a template cycle or a very deep `children`
// chain still overflows the stack (a known fault; its fix refuses an unreasonable depth).

#include "fuzz/FuzzInput.h"
#include "platform/automation/FrameDriver.h"

namespace {

constexpr int kMaxDepth = 96;
constexpr int kFrames = 3;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = tw::fuzz::AsText(data, size);
  if (!tw::JsonTextDepthWithin(text, kMaxDepth)) return -1;
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return -1;
  if (document.is_object() && document.contains("root") && !document.contains("objects"))
    document = nlohmann::json{{"objects", nlohmann::json::array({document["root"]})}};
  std::unique_ptr<tw::Engine> engine = tw::fuzz::OfflineEngine();
  if (engine->scenes().LoadSceneFromJson("Fuzzed", document)) {
    tw::FrameDriver driver(*engine, 1.0 / 60);
    driver.Step(kFrames);
  }
  engine->Shutdown();
  return 0;
}
