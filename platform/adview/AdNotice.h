#pragma once
// A short message the SDK shows the player after an ad ("closed early: no reward"), over the
// game for a few seconds of real time; taps go through it. Main thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class Text;

class AdNotice {
 public:
  explicit AdNotice(Engine& engine) : engine_(engine) {}
  ~AdNotice();
  AdNotice(const AdNotice&) = delete;
  AdNotice& operator=(const AdNotice&) = delete;

  // Shows `text` from `now` for `seconds` (real time).
  void Show(const std::string& text, double now, double seconds = 3.0);
  // Hides the notice once its time is up.
  void Update(double now);

  bool shown() const;
  // What it reads while shown; empty otherwise.
  std::string text() const;

 private:
  Engine& engine_;
  double until_ = 0.0;
  Ref<GameObject> root_;
  Ref<Text> label_;
};

}  // namespace tw
