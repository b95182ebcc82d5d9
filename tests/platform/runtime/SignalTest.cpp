/*
 * Checks how slots come and go on a Signal: Connect adds one, Raise calls those connected, and
 * cutting the connection removes it. The slots record their calls in locals captured by reference,
 * and the expected lists show both the order and who was left out.
 */
#include "platform/runtime/Signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

TEST(SignalTest, SlotsRunInOrderUntilTheirConnectionGoes) {
  Signal<const std::string&> said;
  std::vector<std::string> heard;
  Connection first = said.Connect([&](const std::string& s) { heard.push_back("first " + s); });
  {
    ScopedConnection second = said.Connect([&](const std::string& s) { heard.push_back("second " + s); });
    said.Raise("a");
    EXPECT_EQ(said.size(), 2u);
  }
  said.Raise("b");
  first.Disconnect();
  said.Raise("c");
  EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a", "first b"}));
  EXPECT_FALSE(first.connected());
  EXPECT_TRUE(said.empty());
  EXPECT_FALSE(said.Connect(nullptr).connected());
}

TEST(SignalTest, ARaiseCallsTheSlotsItBeganWithLessThoseDroppedMeanwhile) {
  Signal<> ping;
  std::vector<std::string> calls;
  Connection later;
  ScopedConnection added;
  // Runs first, so it cuts the next slot before its turn. The slot it adds during the raise has to
  // wait for a later one.
  ping.Connect([&] {
    calls.push_back("dropper");
    later.Disconnect();
    added = ping.Connect([&] { calls.push_back("added"); });
  });
  later = ping.Connect([&] { calls.push_back("dropped"); });
  ping.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"dropper"}));
  calls.clear();
  added.Disconnect();
  ping.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"dropper"}));
}

TEST(SignalTest, ConnectionsOutliveTheirSignalAndThreadsMayShareIt) {
  Connection stale;
  {
    Signal<int> counted;
    // Atomic because raises on several threads may run the counting slot at the same time.
    std::atomic<int> total{0};
    stale = counted.Connect([&](int n) { total += n; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 500; ++i) {
          ScopedConnection extra = counted.Connect([](int) {});
          counted.Raise(1);
        }
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(total.load(), 2000);
  }
  EXPECT_FALSE(stale.connected());
  // Disconnecting after the signal is gone must do nothing.
  stale.Disconnect();
}

}  // namespace
}  // namespace tw
