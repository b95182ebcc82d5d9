#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw {
namespace {

TEST(EventTest, ListenersRunInOrderAndAConnectionRemovesItsOwnWhenItGoes) {
  Event<int> changed;
  std::vector<std::string> seen;
  changed.AddListener([&](int v) { seen.push_back("kept " + std::to_string(v)); });
  {
    Event<int>::Connection scoped = changed.Connect([&](int v) { seen.push_back("scoped " + std::to_string(v)); });
    EXPECT_TRUE(scoped.connected());
    changed.Invoke(1);
  }
  changed.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"kept 1", "scoped 1", "kept 2"}));
  EXPECT_EQ(changed.listenerCount(), 1u);
}

TEST(EventTest, ARaiseRunsTheListenersPresentWhenItStarted) {
  Event<> raised;
  int first = 0, late = 0;
  Event<>::Connection self;
  Event<>::Connection added;
  self = raised.Connect([&] {
    ++first;
    self.Disconnect();                        // removes itself mid-raise
    added = raised.Connect([&] { ++late; });  // joins from the next raise on
  });
  raised.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 0);
  raised.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 1);
}

TEST(EventTest, AConnectionOutlivingItsEventDisconnectsAsANoOp) {
  auto event = std::make_unique<Event<>>();
  Event<>::Connection connection = event->Connect([] {});
  event.reset();
  EXPECT_FALSE(connection.connected());
  connection.Disconnect();  // must not touch the destroyed event

  Event<> other;
  Event<>::Connection moved = other.Connect([] {});
  Event<>::Connection target = std::move(moved);
  EXPECT_FALSE(moved.connected());
  EXPECT_TRUE(target.connected());
  target = Event<>::Connection();
  EXPECT_EQ(other.listenerCount(), 0u);
}

}  // namespace
}  // namespace tw
