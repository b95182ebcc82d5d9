#pragma once
// What scheduling a notification hands back: a handle that can still change the scheduled
// notification's reschedule flag. Main thread only; a handle to a notification no longer
// scheduled does nothing.

#include <functional>

namespace tw {

class PendingNotification {
 public:
  PendingNotification() = default;
  PendingNotification(int id, std::function<void(int, bool)> setReschedule)
      : id_(id), setReschedule_(std::move(setReschedule)) {}

  int id() const { return id_; }
  bool valid() const { return static_cast<bool>(setReschedule_); }
  void SetReschedule(bool value) const {
    if (setReschedule_) setReschedule_(id_, value);
  }

 private:
  int id_ = 0;
  std::function<void(int, bool)> setReschedule_;
};

}  // namespace tw
