#pragma once
// The one event type: listeners called in connection order when the event is raised, each with a
// connection that drops it by hand (Disconnect) or by scope (ScopedConnection). Connecting,
// disconnecting and raising are safe from any thread. A raise calls the listeners connected when
// it began; one disconnected meanwhile is skipped from then on, one connected meanwhile waits for
// the next raise. Listeners run on the raising thread, without any lock held, so they may touch
// the event.
//
//   Event<int> onCoins;
//   ScopedConnection c = onCoins.Connect([](int coins) { ... });
//   onCoins.Invoke(450);

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tw {

namespace detail {
// Shared by a listener's entry in its event and by the connections handed out for it.
struct EventListenerState {
  std::atomic<bool> connected{true};
};
}  // namespace detail

// Names one connected listener; copies name the same listener. Dropping it leaves it connected.
class Connection {
 public:
  Connection() = default;
  // Stops the listener from being called again; harmless when already disconnected or empty.
  void Disconnect() {
    if (auto state = state_.lock()) state->connected = false;
    state_.reset();
  }
  bool connected() const {
    auto state = state_.lock();
    return state && state->connected;
  }

 private:
  template <class...>
  friend class Event;
  explicit Connection(std::weak_ptr<detail::EventListenerState> state) : state_(std::move(state)) {}

  std::weak_ptr<detail::EventListenerState> state_;
};

// Disconnects its listener when it goes out of scope or is assigned another connection. Move-only.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : connection_(std::move(connection)) {}  // NOLINT: implicit by design
  ~ScopedConnection() { connection_.Disconnect(); }
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  void Disconnect() { connection_.Disconnect(); }
  bool connected() const { return connection_.connected(); }

 private:
  Connection connection_;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // Connections outliving the event simply read as disconnected.
  ~Event() { RemoveAllListeners(); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds `listener` after the others; an empty function is not connected (the connection reads
  // as such).
  Connection Connect(Listener listener) {
    if (!listener) return Connection();
    Entry entry{std::make_shared<detail::EventListenerState>(), std::make_shared<const Listener>(std::move(listener))};
    Connection connection(entry.state);
    std::lock_guard lock(mutex_);
    Prune();
    entries_.push_back(std::move(entry));
    return connection;
  }
  // Adds `listener` for the event's whole life.
  void AddListener(Listener listener) { Connect(std::move(listener)); }

  void RemoveAllListeners() {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_) e.state->connected = false;
    entries_.clear();
  }

  // How many listeners are connected.
  size_t listenerCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Entry& e : entries_) n += e.state->connected ? 1 : 0;
    return n;
  }
  bool empty() const { return listenerCount() == 0; }

  // Calls every connected listener with `args`, on this thread.
  void Invoke(Args... args) const {
    ForEach([&](const Listener& listener) { listener(args...); });
  }
  // Hands every connected listener to `run`, which makes the call (inside a guard, say).
  template <class Run>
  void ForEach(Run&& run) const {
    std::vector<Entry> entries;
    {
      std::lock_guard lock(mutex_);
      entries = entries_;
    }
    for (const Entry& e : entries) {
      if (e.state->connected) run(*e.listener);
    }
  }

 private:
  struct Entry {
    std::shared_ptr<detail::EventListenerState> state;
    std::shared_ptr<const Listener> listener;
  };

  // Under the lock: forgets the entries of disconnected listeners.
  void Prune() {
    std::erase_if(entries_, [](const Entry& e) { return !e.state->connected; });
  }

  mutable std::mutex mutex_;  // guards entries_
  std::vector<Entry> entries_;
};

}  // namespace tw
