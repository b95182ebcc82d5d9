// The screen the UI is laid out on is an input of the run: what the window (or the command line)
// reports between frames is taped once per change; the game's own resolution request in the
// middle of a frame is not (the replay makes it again).
#include "platform/ui/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Asks for another resolution in its update, as a settings menu does.
class ResolutionRequester : public Component {
 public:
  void Update() override { ScreenMetrics::Of(engine()).SetSize(640, 360); }
  static void Reflect(TypeBuilder<ResolutionRequester>&) {}
};
TW_REGISTER_COMPONENT(ResolutionRequester);

TEST(ScreenMetricsTest, ChangesFromOutsideAreTapedOnceAndTheGamesOwnAreNot) {
  Engine engine;
  std::vector<std::string> lines;
  engine.tape().SetSink([&](const InputTape::Line& line) {
    if (line.text.rfind("dt ", 0) != 0) lines.push_back(std::to_string(line.frame) + " " + line.text);
  });
  ScreenMetrics& screen = ScreenMetrics::Of(engine);
  screen.Set(1000, 600, 110.5f);
  screen.Set(1000, 600, 110.5f);  // the window reports the same size every frame
  engine.Frame(0.02);
  screen.SetSize(0, -4);  // a minimised window's drawable
  GameObject* menu = engine.CreateGameObject("Menu");
  menu->AddComponent<ResolutionRequester>();
  engine.Frame(0.02);
  menu->SetActive(false);
  screen.Set(1000, 600, 110.5f);

  EXPECT_EQ(lines,
            (std::vector<std::string>{"0 screen 1000 600 110.5", "1 screen 1 1 110.5", "2 screen 1000 600 110.5"}));
  EXPECT_EQ(screen.width(), 1000);
}

}  // namespace
}  // namespace tw
