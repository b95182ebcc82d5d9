/*
 * Recycles marks per prototype. Place takes a spare from the prototype's bin or copies a new one
 * and records it in shown_; Clear walks that list and returns each mark to the bin it came from.
 * Marks destroyed elsewhere read as null through their Ref and are dropped on the way.
 */
#include "game/activities/MarkPool.h"

namespace tw {

namespace {
constexpr const char* kMarkTag = "mark";
constexpr const char* kPutAwayTag = "Untagged";
}  // namespace

// The returned reference lasts only until a new prototype is added, since push_back may move the
// bins.
MarkPool::Bin& MarkPool::BinOf(GameObject& prototype) {
  for (Bin& bin : bins_) {
    if (bin.prototype.Get() == &prototype) return bin;
  }
  bins_.push_back(Bin{Ref<GameObject>(&prototype), {}});
  return bins_.back();
}

GameObject* MarkPool::Place(GameObject& prototype, Vector3 position, Quaternion rotation, Transform* holder) {
  Bin& bin = BinOf(prototype);
  // Shown keeps an index because a pointer to the bin would dangle once bins_ grows.
  const size_t binIndex = static_cast<size_t>(&bin - bins_.data());
  GameObject* mark = nullptr;
  // Discards dead spares until a live one turns up or the bin is empty.
  while (!bin.spare.empty() && !mark) {
    mark = bin.spare.back().Get();  // none when someone destroyed it meanwhile
    bin.spare.pop_back();
  }
  if (mark) {
    mark->transform().SetParent(holder, true);
    mark->transform().SetPositionAndRotation(position, rotation);
  } else {
    mark = prototype.engine().Instantiate(prototype, position, rotation, holder);
    ++made_;
  }
  mark->SetTag(kMarkTag);
  mark->SetActive(true);
  shown_.push_back(Shown{Ref<GameObject>(mark), binIndex});
  return mark;
}

size_t MarkPool::Clear() {
  size_t cleared = 0;
  for (const Shown& s : shown_) {
    GameObject* mark = s.mark.Get();
    if (!mark) continue;
    mark->SetActive(false);
    mark->SetTag(kPutAwayTag);
    bins_[s.bin].spare.push_back(s.mark);
    ++cleared;
  }
  shown_.clear();
  return cleared;
}

size_t MarkPool::shownCount() const {
  size_t count = 0;
  for (const Shown& s : shown_) count += s.mark ? 1 : 0;
  return count;
}

}  // namespace tw
