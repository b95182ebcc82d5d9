#pragma once
// A typed event: listeners run synchronously, in the order they were added. `Connect` returns a
// scoped connection that removes its listener when it is reset or destroyed, whichever of the
// event and the connection goes first; `AddListener` keeps the listener as long as the event
// lives. Raising runs every listener present when the call starts, so a listener may connect or
// disconnect others meanwhile. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

 private:
  struct Entry {
    uint64_t id;
    Listener listener;
  };
  using List = std::vector<Entry>;

 public:
  // Owns one listener's place in an event; move-only.
  class Connection {
   public:
    Connection() = default;
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
      if (this != &other) {
        Disconnect();
        listeners_ = std::move(other.listeners_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes the listener; a no-op when already gone.
    void Disconnect() {
      if (auto list = listeners_.lock()) std::erase_if(*list, [this](const Entry& e) { return e.id == id_; });
      listeners_.reset();
      id_ = 0;
    }
    bool connected() const { return id_ != 0 && !listeners_.expired(); }

   private:
    friend class Event;
    Connection(std::weak_ptr<List> listeners, uint64_t id) : listeners_(std::move(listeners)), id_(id) {}
    std::weak_ptr<List> listeners_;
    uint64_t id_ = 0;
  };

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds `listener` for as long as the returned connection is held.
  [[nodiscard]] Connection Connect(Listener listener) {
    const uint64_t id = Add(std::move(listener));
    return Connection(listeners_, id);
  }
  // Adds `listener` for the event's whole life.
  void AddListener(Listener listener) { Add(std::move(listener)); }
  void RemoveAllListeners() { listeners_->clear(); }
  size_t listenerCount() const { return listeners_->size(); }

  // Runs every listener with `args`.
  void Invoke(Args... args) const {
    ForEach([&](const Listener& listener) { listener(args...); });
  }
  // Hands every listener present now to `run` (which may wrap the call, in a guard say).
  template <class Run>
  void ForEach(Run&& run) const {
    const List snapshot = *listeners_;
    for (const Entry& e : snapshot) {
      if (e.listener) run(e.listener);
    }
  }

 private:
  uint64_t Add(Listener listener) {
    const uint64_t id = nextId_++;
    listeners_->push_back(Entry{id, std::move(listener)});
    return id;
  }

  std::shared_ptr<List> listeners_ = std::make_shared<List>();
  uint64_t nextId_ = 1;
};

}  // namespace tw
