#pragma once
// Draws toasts at the bottom of the screen for 2 s each (real time), newest on top.

#include <deque>
#include <string>

#include "platform/ui/UIDrawList.h"

namespace tw {

class ToastOverlay {
 public:
  void Push(const std::string& message, double now);
  void Build(UIDrawList& list, int width, int height, double now);

 private:
  struct Entry {
    std::string text;
    double shownAt;
  };
  std::deque<Entry> entries_;
};

}  // namespace tw
