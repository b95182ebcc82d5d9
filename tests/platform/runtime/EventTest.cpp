/*
 * Checks how slots come and go on an Event, using lambdas that write down each call they get.
 * Connect hands back a connection, Invoke calls the slots, and a slot falls silent once its
 * connection is cut by hand, by the end of a scope or by the end of the event. The slots capture
 * locals by reference, so those locals must outlive the raises.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

TEST(EventTest, SlotsRunInOrderUntilTheirConnectionGoes) {
  Event<const std::string&> said;
  std::vector<std::string> heard;
  Connection first = said.Connect([&](const std::string& s) { heard.push_back("first " + s); });
  {
    // The scoped connection cuts itself at the closing brace, so "b" reaches the first slot alone.
    ScopedConnection second = said.Connect([&](const std::string& s) { heard.push_back("second " + s); });
    said.Invoke("a");
    EXPECT_EQ(said.listenerCount(), 2u);
  }
  said.Invoke("b");
  first.Disconnect();
  said.Invoke("c");
  EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a", "first b"}));
  EXPECT_FALSE(first.connected());
  EXPECT_TRUE(said.empty());
  EXPECT_FALSE(said.Connect(nullptr).connected());
}

TEST(EventTest, ARaiseCallsTheSlotsItBeganWithLessThoseDroppedMeanwhile) {
  Event<> ping;
  std::vector<std::string> calls;
  Connection later;
  ScopedConnection added;
  // The returned connection is thrown away, yet the slot stays: dropping a plain Connection cuts
  // nothing, and the second raise still reaches it.
  ping.Connect([&] {
    calls.push_back("dropper");
    later.Disconnect();
    added = ping.Connect([&] { calls.push_back("added"); });
  });
  later = ping.Connect([&] { calls.push_back("dropped"); });
  ping.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"dropper"}));
  calls.clear();
  added.Disconnect();
  ping.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"dropper"}));
}

TEST(EventTest, ConnectionsOutliveTheirSignalAndThreadsMayShareIt) {
  Connection stale;
  {
    Event<int> counted;
    std::atomic<int> total{0};
    stale = counted.Connect([&](int n) { total += n; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 500; ++i) {
          ScopedConnection extra = counted.Connect([](int) {});
          counted.Invoke(1);
        }
      });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads times 500 raises make 2000 calls of the counting slot; the short-lived extra slots
    // add nothing.
    EXPECT_EQ(total.load(), 2000);
  }
  EXPECT_FALSE(stale.connected());
  stale.Disconnect();
}

TEST(EventTest, AScopedConnectionMovesAndDisconnectsWhenReplaced) {
  Event<> other;
  ScopedConnection moved = other.Connect([] {});
  ScopedConnection target = std::move(moved);
  EXPECT_FALSE(moved.connected());
  EXPECT_TRUE(target.connected());
  target = ScopedConnection();
  EXPECT_EQ(other.listenerCount(), 0u);
}

}  // namespace
}  // namespace tw
