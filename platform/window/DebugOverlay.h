#pragma once
// The F1 overlay: scene name, time scale, frame time, draw calls, the UI objects under the pointer
// with their component types, and sections other code adds. Drawn with the UI drawing code over
// everything. One per engine; main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/FrameStats.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

class DebugOverlay final : public EngineService {
 public:
  explicit DebugOverlay(Engine& engine) : engine_(engine) {}

  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  void Toggle() { visible_ = !visible_; }
  // Adds (or replaces) a titled block whose lines are asked for each time the overlay draws.
  void AddSection(const std::string& name, std::function<std::vector<std::string>()> lines);
  void RemoveSection(const std::string& name);

  // The overlay's text, line by line, for the given frame figures.
  std::vector<std::string> Lines(const FrameStats& stats, double frameMilliseconds) const;
  // Rebuilds `list` with the overlay for a screen of that size (empty when hidden).
  void Build(UIDrawList& list, int width, int height, const FrameStats& stats, double frameMilliseconds) const;

  static DebugOverlay& Of(Engine& engine) { return engine.GetService<DebugOverlay>(); }

 private:
  struct Section {
    std::string name;
    std::function<std::vector<std::string>()> lines;
  };
  Engine& engine_;
  bool visible_ = false;
  std::vector<Section> sections_;
};

}  // namespace tw
