#pragma once
// The marks a working tool leaves on a field, one per physics step (a thousand or more while a
// field is worked): copies of a mark template, tagged "mark" while shown. Clearing the field puts
// them away, hidden and untagged, and later marks show those again instead of copying anew, so a
// worked field costs no object churn. (Drawing them in one batch is the renderer's business.)
// Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class MarkPool {
 public:
  // A mark copied from `prototype` (or a put-away one of it) at that world pose under `holder`,
  // shown and tagged "mark".
  GameObject* Place(GameObject& prototype, Vector3 position, Quaternion rotation, Transform* holder);
  // Puts every shown mark of the pool away; returns how many.
  size_t Clear();
  // Marks shown now (those destroyed by others do not count).
  size_t shownCount() const;
  // Copies made so far, shown or put away.
  size_t madeCount() const { return made_; }

 private:
  struct Bin {
    Ref<GameObject> prototype;
    std::vector<Ref<GameObject>> spare;  // put away, ready to show again
  };
  Bin& BinOf(GameObject& prototype);

  std::vector<Bin> bins_;
  struct Shown {
    Ref<GameObject> mark;
    size_t bin;
  };
  std::vector<Shown> shown_;
  size_t made_ = 0;
};

}  // namespace tw
