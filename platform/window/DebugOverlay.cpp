/*
 * Draws a panel of diagnostic text over the screen. While visible, each Build gathers fresh lines,
 * measures them, then adds a backdrop and the text to the draw list. Section callbacks are stored
 * and run at that moment, so whatever they capture must stay valid until the section is removed.
 */
#include "platform/window/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIHitTest.h"

namespace tw {

void DebugOverlay::AddSection(const std::string& name, std::function<std::vector<std::string>()> lines) {
  // Adding a name again replaces its section and moves it to the end.
  RemoveSection(name);
  sections_.push_back(Section{name, std::move(lines)});
}

void DebugOverlay::RemoveSection(const std::string& name) {
  sections_.erase(std::remove_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.name == name; }),
                  sections_.end());
}

std::vector<std::string> DebugOverlay::Lines(const FrameStats& stats, double frameMs) const {
  std::vector<std::string> out;
  char buf[160];
  out.push_back("Scene: " + engine_.scenes().activeScene().name);
  // 16.7 ms shows as 60 fps; a frame time of zero shows 0 instead of dividing by it.
  std::snprintf(buf, sizeof(buf), "Time scale: %.2f   Frame: %.1f ms (%.0f fps)", engine_.time().timeScale, frameMs,
                frameMs > 0 ? 1000.0 / frameMs : 0.0);
  out.push_back(buf);
  std::snprintf(buf, sizeof(buf), "Draw calls: %d   Meshes: %d   Particles: %d", stats.drawCalls, stats.meshesDrawn,
                stats.particles);
  out.push_back(buf);

  // Every UI element under the pointer, top-most first, with its components' registered names.
  Vector2 p = const_cast<Engine&>(engine_).input().pointerPosition();
  const ScreenMetrics& screen = ScreenMetrics::Of(const_cast<Engine&>(engine_));
  std::vector<const GameObject*> under;
  std::function<void(const GameObject&)> visit = [&](const GameObject& g) {
    // An inactive object ends the descent, but one that merely misses the pointer does not, since
    // children may extend beyond their parent's rectangle.
    if (!g.activeInHierarchy()) return;
    if (g.GetComponent<RectTransform>() &&
        RectTransform::RectOf(g, static_cast<float>(screen.width()), static_cast<float>(screen.height())).Contains(p)) {
      under.push_back(&g);
    }
    for (Transform* c : g.transform().children()) visit(c->gameObject());
  };
  // Canvases come in draw order and parents are visited before children, so `under` runs from back
  // to front. The loop below reads it backwards and stops after eight elements.
  for (Canvas* canvas : CanvasesInDrawOrder(const_cast<Engine&>(engine_))) visit(canvas->gameObject());
  std::snprintf(buf, sizeof(buf), "Under pointer (%.0f, %.0f):", p.x, p.y);
  out.push_back(buf);
  int shown = 0;
  for (auto it = under.rbegin(); it != under.rend() && shown < 8; ++it, ++shown) {
    std::string line = "  " + (*it)->Path() + " [";
    bool first = true;
    for (const auto& c : (*it)->components()) {
      if (!c->IsAlive()) continue;
      line += (first ? "" : ", ") + c->type().name;
      first = false;
    }
    out.push_back(line + "]");
  }
  for (const Section& s : sections_) {
    out.push_back(s.name + ":");
    std::vector<std::string> lines;
    // The section's heading is already in `out`, so a callback that yields no lines still shows
    // its name.
    const_cast<Engine&>(engine_).Guard(nullptr, "DebugOverlay section", [&] { lines = s.lines(); });
    for (const std::string& l : lines) out.push_back("  " + l);
  }
  return out;
}

void DebugOverlay::Build(UIDrawList& list, int width, int height, const FrameStats& stats, double frameMs) const {
  // Cleared before the visibility check, so hiding the overlay also removes what was drawn last
  // time.
  list.Clear();
  if (!visible_) return;
  std::vector<std::string> lines = Lines(stats, frameMs);
  // 1920x1080 gives 1.5 and 27-pixel text; 640x360 would give 0.5 but is raised to 0.6, which
  // truncates to 10 pixels.
  float scale = std::max(0.6f, std::min(width / 1280.0f, height / 720.0f));
  TextStyle style;
  style.pixelSize = static_cast<int>(18 * scale);
  // Object names and section lines are shown literally, even if they contain markup.
  style.richText = false;
  style.wrap = false;
  style.color = Color{0.9f, 1.0f, 0.85f, 1.0f};
  float lineH = style.pixelSize * 1.25f;
  // As wide as its longest line (long object paths and section lines), within the screen.
  float textWidth = 0.0f;
  UIDrawList scratch;  // the glyphs as drawn, overhangs included
  for (const std::string& line : lines) {
    textWidth = std::max(textWidth, TextLayout::Draw(scratch, line, Rect{0, 0, 1e6f, lineH}, style).xMax());
  }
  // At scale 1 the panel is at least 620 wide. A 700-wide line makes it 720, with 10 of padding on
  // each side, and a 1280 screen caps it at 1264. The height has no such cap and grows with the
  // number of lines.
  const float panelWidth = std::min(std::max(620 * scale, textWidth + 20 * scale), width - 16 * scale);
  Rect panel{8 * scale, 8 * scale, panelWidth, lineH * static_cast<float>(lines.size()) + 16 * scale};
  list.AddQuad(panel, Color{0.0f, 0.0f, 0.0f, 0.65f});
  for (size_t i = 0; i < lines.size(); ++i) {
    TextLayout::Draw(list, lines[i], Rect{panel.x + 10 * scale, panel.y + 8 * scale + lineH * i, panel.width, lineH},
                     style);
  }
}

}  // namespace tw
