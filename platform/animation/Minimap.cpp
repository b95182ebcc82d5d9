/*
 * Keeps references to registered markers and turns the displayable ones into a fresh list of
 * entries on each request.
 */
#include "platform/animation/Minimap.h"

#include <algorithm>

#include "platform/animation/MinimapMarker.h"

namespace tw {

Minimap::Minimap(Engine& engine) { (void)engine; }

// Registering twice has no effect, and the marker keeps its original place in the order.
void Minimap::Register(MinimapMarker& marker) {
  Ref<MinimapMarker> ref(&marker);
  if (std::find(markers_.begin(), markers_.end(), ref) == markers_.end()) markers_.push_back(ref);
}

// Also sweeps out references whose markers no longer exist.
void Minimap::Unregister(MinimapMarker& marker) {
  std::erase_if(markers_, [&](const Ref<MinimapMarker>& r) { return !r || r.Get() == &marker; });
}

std::vector<MinimapEntry> Minimap::Markers() const {
  std::vector<MinimapEntry> out;
  if (!visible) return out;
  for (const Ref<MinimapMarker>& ref : markers_) {
    MinimapMarker* m = ref.Get();
    if (!m || !m->shown || !m->isActiveAndEnabled()) continue;
    const Transform& t = m->transform();
    out.push_back(MinimapEntry{m->icon, m->color, t.position(), t.eulerAngles().y});
  }
  return out;
}

}  // namespace tw
