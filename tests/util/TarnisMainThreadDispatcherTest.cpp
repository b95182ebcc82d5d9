// The dispatcher under a recording and a replay: each action keeps the number the main thread
// gave it (when it was handed over, or when the work behind it was started), the recording notes
// which numbers ran in which frame, and the replay runs those, in that order, whenever the
// threads behind them finished.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Engine.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;
using Dispatcher = TarnisMainThreadDispatcher;

class TarnisMainThreadDispatcherTest : public ::testing::Test {
 protected:
  TarnisMainThreadDispatcherTest() { engine.CreateGameObject("Services")->AddComponent<Dispatcher>(); }
  // Queues an action that notes its name and frame when it runs.
  std::function<void()> Note(const std::string& name) {
    return [this, name] { ran.push_back(name + "@" + std::to_string(engine.time().frameCount)); };
  }

  Engine engine;
  std::vector<std::string> ran;
};

TEST_F(TarnisMainThreadDispatcherTest, RecordingNotesTheNumbersTheMainThreadGave) {
  std::vector<std::string> lines;
  engine.tape().SetSink([&](const InputTape::Line& line) {
    if (line.text.rfind("handover", 0) == 0) lines.push_back(std::to_string(line.frame) + " " + line.text);
  });
  // The worker's ticket is taken first, its result arrives last.
  const Dispatcher::Ticket worker = Dispatcher::Reserve();
  Dispatcher::Enqueue(Note("main"));
  engine.Frame(kDt);
  std::thread([&] { Dispatcher::Enqueue(worker, Note("worker")); }).join();
  engine.Frame(kDt);
  engine.Frame(kDt);

  EXPECT_EQ(ran, (std::vector<std::string>{"main@1", "worker@2"}));
  const uint64_t w = worker.number;
  EXPECT_EQ(lines, (std::vector<std::string>{"1 handover dispatch " + std::to_string(w + 1),
                                             "2 handover dispatch " + std::to_string(w)}));
}

TEST_F(TarnisMainThreadDispatcherTest, ReplayRunsEachNumberInItsRecordedFrameHoweverTheThreadsRan) {
  const Dispatcher::Ticket early = Dispatcher::Reserve();
  const Dispatcher::Ticket late = Dispatcher::Reserve();
  const uint64_t main = late.number + 1;
  // As recorded: frame 1 ran the main thread's action, frame 3 the early worker's, frame 4 the
  // late one's, which arrived in a frame where its recording waited for it.
  engine.tape().SetPlan([&](std::string_view channel, int64_t frame) {
    if (channel != "dispatch") return std::vector<uint64_t>{};
    if (frame == 1) return std::vector<uint64_t>{main};
    if (frame == 3) return std::vector<uint64_t>{early.number};
    if (frame == 4) return std::vector<uint64_t>{late.number};
    return std::vector<uint64_t>{};
  });
  // This time the early worker is done before the main thread hands anything over.
  std::thread([&] { Dispatcher::Enqueue(early, Note("early")); }).join();
  Dispatcher::Enqueue(Note("main"));
  engine.Frame(kDt);
  engine.Frame(kDt);
  engine.Frame(kDt);
  std::thread slow([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Dispatcher::Enqueue(late, Note("late"));
  });
  engine.Frame(kDt);  // waits for the slow worker
  slow.join();
  engine.Frame(kDt);

  EXPECT_EQ(ran, (std::vector<std::string>{"main@1", "early@3", "late@4"}));
  EXPECT_FALSE(engine.tape().diverged());
  EXPECT_EQ(Dispatcher::Pending(), 0u);
}

}  // namespace
}  // namespace tw
