#pragma once
// The one event type: slots called in connection order when the signal is raised, each with a
// connection that drops it by hand (Disconnect) or by scope (ScopedConnection). Connecting,
// disconnecting and raising are safe from any thread. A raise calls the slots connected when it
// began; one disconnected meanwhile is skipped from then on, one connected meanwhile waits for the
// next raise. Slots run on the raising thread, without any lock held, so they may touch the signal.
//
//   Signal<int> onCoins;
//   ScopedConnection c = onCoins.Connect([](int coins) { ... });
//   onCoins.Raise(450);

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tw {

namespace detail {
// Shared by a slot's entry in its signal and by the connections handed out for it.
struct SignalSlotState {
  std::atomic<bool> connected{true};
};
}  // namespace detail

// Names one connected slot; copies name the same slot. Dropping it leaves the slot connected.
class Connection {
 public:
  Connection() = default;
  // Stops the slot from being called again; harmless when already disconnected or empty.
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
  friend class Signal;
  explicit Connection(std::weak_ptr<detail::SignalSlotState> state) : state_(std::move(state)) {}

  std::weak_ptr<detail::SignalSlotState> state_;
};

// Disconnects its slot when it goes out of scope or is assigned another connection. Move-only.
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
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  // Connections outliving the signal simply read as disconnected.
  ~Signal() { DisconnectAll(); }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Adds `slot` after the others; an empty function is not connected (the connection reads as such).
  Connection Connect(Slot slot) {
    if (!slot) return Connection();
    auto entry = Entry{std::make_shared<detail::SignalSlotState>(), std::make_shared<const Slot>(std::move(slot))};
    Connection connection(entry.state);
    std::lock_guard lock(mutex_);
    Prune();
    entries_.push_back(std::move(entry));
    return connection;
  }

  void DisconnectAll() {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_) e.state->connected = false;
    entries_.clear();
  }

  // How many slots are connected.
  size_t size() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Entry& e : entries_) n += e.state->connected ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

  // Calls every connected slot with `args`, on this thread.
  void Raise(Args... args) const {
    std::vector<Entry> entries;
    {
      std::lock_guard lock(mutex_);
      entries = entries_;
    }
    for (const Entry& e : entries) {
      if (e.state->connected) (*e.slot)(args...);
    }
  }

 private:
  struct Entry {
    std::shared_ptr<detail::SignalSlotState> state;
    std::shared_ptr<const Slot> slot;
  };

  // Under the lock: forgets the entries of disconnected slots.
  void Prune() {
    std::erase_if(entries_, [](const Entry& e) { return !e.state->connected; });
  }

  mutable std::mutex mutex_;  // guards entries_
  std::vector<Entry> entries_;
};

}  // namespace tw
