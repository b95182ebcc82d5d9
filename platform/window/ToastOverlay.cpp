/*
 * Keeps a short queue of messages and draws it as a stack of fading pills, using the caller's
 * clock both to stamp and to expire them. Push appends at the back, so Build finds expired entries
 * at the front. The newest pill is the lowest, with older ones above it.
 */
#include "platform/window/ToastOverlay.h"

#include <algorithm>

#include "platform/ui/TextLayout.h"

namespace tw {

namespace {
constexpr double kShowSeconds = 2.0;
}

void ToastOverlay::Push(const std::string& message, double now) {
  entries_.push_back(Entry{message, now});
  while (entries_.size() > 3) entries_.pop_front();
}

void ToastOverlay::Build(UIDrawList& list, int width, int height, double now) {
  list.Clear();
  while (!entries_.empty() && now - entries_.front().shownAt > kShowSeconds) entries_.pop_front();
  // At 1920 x 1080 the scale is 1.5: text of 39 pixels, pills 78 high, the lowest at y 915 and the
  // next at 822.
  float scale = std::min(width / 1280.0f, height / 720.0f);
  TextStyle style;
  style.pixelSize = static_cast<int>(26 * scale);
  style.alignment = TextAnchor::MiddleCenter;
  style.richText = false;
  style.wrap = false;
  float y = height - 110 * scale;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // Fade out over the last quarter second.
    float alpha = static_cast<float>(std::clamp((kShowSeconds - (now - it->shownAt)) / 0.25, 0.0, 1.0));
    Rect measure = TextLayout::Measure(it->text, Rect{0, 0, static_cast<float>(width), 100}, style);
    float w = measure.width + 48 * scale, h = 52 * scale;
    Rect pill{(width - w) * 0.5f, y, w, h};
    list.AddQuad(pill, Color{0.1f, 0.1f, 0.12f, 0.85f * alpha});
    style.color = Color{1, 1, 1, alpha};
    TextLayout::Draw(list, it->text, pill, style);
    y -= h + 10 * scale;
  }
}

}  // namespace tw
