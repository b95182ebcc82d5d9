// The run's tape: which inputs it takes down and with what stamp. Inputs from outside between
// frames and in the frame's input step are taped; what a component does with the input in the
// middle of a frame, and an input made while another is handled, are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {
namespace {

// Sets an axis in its update, as a component that turns one input into another does.
class AxisWriter : public Component {
 public:
  void Update() override { engine().input().SetAxis("Horizontal", 0.5f); }
  static void Reflect(TypeBuilder<AxisWriter>&) {}
};
TW_REGISTER_COMPONENT(AxisWriter);

// Presses a key in the input step, as the window's event pump does.
class KeyPump : public EngineSystem {
 public:
  explicit KeyPump(Engine& engine) : engine_(engine) {}
  void PollInput() override { engine_.input().PressKey(KeyCode::Space); }
  Engine& engine_;
};

std::string Stamp(const InputTape::Line& line) {
  return std::to_string(line.frame) + (line.phase == InputTape::Phase::Poll ? " p " : " b ") + line.text;
}

TEST(InputTapeTest, TapesOutsideInputsWithTheirFrameAndStep) {
  Engine engine;
  std::vector<std::string> lines;
  engine.tape().SetSink([&](const InputTape::Line& line) { lines.push_back(Stamp(line)); });

  engine.input().SetAxis("Vertical", 1.0f);  // before any frame
  engine.Frame(0.02);
  {
    // A request that feeds a key itself: the request is the input.
    InputTape::Entry request(engine.tape(), [] { return std::string("request {}"); });
    engine.input().TapKey(KeyCode::Escape);
  }
  engine.CreateGameObject("writer")->AddComponent<AxisWriter>();
  KeyPump pump(engine);
  engine.AddSystem(&pump);
  engine.Frame(0.02);
  engine.RemoveSystem(&pump);
  engine.Frame(0.03);

  EXPECT_EQ(lines, (std::vector<std::string>{"0 b axis Vertical 1", "0 b dt 0.02", "1 b request {}",
                                             "2 p key down Space", "2 b dt 0.029999999999999999"}));
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 0.5f) << "the component's axis still works";
}

TEST(InputTapeTest, TheWindowsPauseAndFocusAreInputs) {
  Engine engine;
  std::vector<std::string> lines;
  engine.tape().SetSink([&](const InputTape::Line& line) { lines.push_back(Stamp(line)); });
  engine.Frame(0.02);
  engine.SetApplicationFocused(false);
  engine.SetApplicationPaused(true);
  engine.Frame(0.02);
  engine.SetApplicationPaused(false);
  engine.SetApplicationFocused(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"0 b dt 0.02", "1 b app focused 0", "1 b app paused 1", "2 b app paused 0",
                                             "2 b app focused 1"}));
}

TEST(InputTapeTest, PlanSaysWhatEachChannelDeliversPerFrame) {
  Engine engine;
  EXPECT_FALSE(engine.tape().Due("web")) << "nothing is planned outside a replay";
  engine.tape().SetPlan([](std::string_view channel, int64_t frame) {
    return channel == "web" && frame == 2 ? std::vector<uint64_t>{3, 1} : std::vector<uint64_t>{};
  });
  std::vector<std::vector<uint64_t>> due;
  for (int i = 0; i < 3; ++i) {
    engine.Frame(0.02);
    due.push_back(*engine.tape().Due("web"));
  }
  EXPECT_EQ(due, (std::vector<std::vector<uint64_t>>{{}, {3, 1}, {}}));
}

}  // namespace
}  // namespace tw
