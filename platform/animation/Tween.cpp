/*
 * Animates local position, scale and rotation as an engine system. The public starters queue an
 * entry through Add, and PollInput steps each entry: it waits out the delay, reads the starting
 * value, writes the eased value and drops the entry when done. Completion callbacks run after that
 * pass. The engine must outlive this object, whose destructor unregisters from it.
 */
#include "platform/animation/Tween.h"

#include <algorithm>

#include "platform/animation/Ease.h"

namespace tw {

Tween::Tween(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }

Tween::~Tween() { engine_.RemoveSystem(this); }

Tween::Handle Tween::MoveLocal(Transform& target, Vector3 to, float duration, TweenOptions options) {
  return Add(target, Property::Position, to, duration, std::move(options));
}

Tween::Handle Tween::ScaleTo(Transform& target, Vector3 to, float duration, TweenOptions options) {
  return Add(target, Property::Scale, to, duration, std::move(options));
}

Tween::Handle Tween::RotateLocal(Transform& target, Vector3 eulerTo, float duration, TweenOptions options) {
  return Add(target, Property::Rotation, eulerTo, duration, std::move(options));
}

// Nothing moves until the next PollInput. Existing tweens of the same property are not replaced;
// both run, and the one added later writes last. A negative duration becomes zero and finishes on
// its first step.
Tween::Handle Tween::Add(Transform& target, Property property, Vector3 to, float duration, TweenOptions options) {
  Entry e;
  e.id = nextId_++;
  e.object = Ref<GameObject>(&target.gameObject());
  e.property = property;
  e.to = to;
  e.duration = std::max(0.0f, duration);
  e.options = std::move(options);
  tweens_.push_back(std::move(e));
  return tweens_.back().id;
}

// Leaves the target where it is and does not call onComplete. An unknown handle is ignored.
void Tween::Cancel(Handle handle) {
  std::erase_if(tweens_, [handle](const Entry& e) { return e.id == handle; });
}

void Tween::CancelAll(const Transform& target) {
  std::erase_if(tweens_, [&](const Entry& e) { return e.object.Get() == &target.gameObject(); });
}

bool Tween::IsRunning(Handle handle) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [handle](const Entry& e) { return e.id == handle; });
}

Vector3 Tween::Read(const Transform& t, Property p) {
  switch (p) {
    case Property::Position:
      return t.localPosition();
    case Property::Scale:
      return t.localScale();
    case Property::Rotation:
      return t.localEulerAngles();
  }
  return {};
}

void Tween::Write(Transform& t, Property p, Vector3 v) {
  switch (p) {
    case Property::Position:
      t.SetLocalPosition(v);
      break;
    case Property::Scale:
      t.SetLocalScale(v);
      break;
    case Property::Rotation:
      t.SetLocalEulerAngles(v);
      break;
  }
}

void Tween::PollInput() {
  const TimeState& time = engine_.time();
  // Entries are already erased when these run, so IsRunning is false for the finished tween, and
  // Cancel cannot stop a callback collected here.
  std::vector<std::function<void()>> completions;
  for (auto it = tweens_.begin(); it != tweens_.end();) {
    Entry& e = *it;
    GameObject* object = e.object.Get();
    // A tween whose object is gone is dropped without its callback.
    if (!object) {
      it = tweens_.erase(it);
      continue;
    }
    float dt = e.options.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (e.options.delay > 0.0f) {
      e.options.delay -= dt;
      if (e.options.delay > 0.0f) {
        ++it;
        continue;
      }
      // With 0.03 seconds of delay left and a frame of 0.05, the tween starts with 0.02 already
      // elapsed.
      dt = -e.options.delay;  // the part of the frame after the delay ran out
      e.options.delay = 0.0f;
    }
    Transform& t = object->transform();
    if (!e.started) {
      e.started = true;
      // Read only after the delay, so changes made to the target in the meantime are taken into
      // account.
      e.from = Read(t, e.property);
      if (e.property == Property::Rotation) {
        // Rewrites each angle to the nearest equivalent: from 350 to 10 becomes 350 to 370, a turn
        // of 20 degrees rather than 340 backwards.
        for (int i = 0; i < 3; ++i) e.to[i] = e.from[i] + Mathf::DeltaAngle(e.from[i], e.to[i]);
      }
    }
    e.elapsed += dt;
    // A zero duration counts as finished, which also avoids the division.
    float progress = e.duration > 0.0f ? std::min(1.0f, e.elapsed / e.duration) : 1.0f;
    Vector3 v;
    for (int i = 0; i < 3; ++i) v[i] = Ease::Evaluate(e.options.ease, e.from[i], e.to[i], progress);
    Write(t, e.property, v);
    if (progress >= 1.0f) {
      // Moved out first, because the erase below destroys the entry.
      if (e.options.onComplete) completions.push_back(std::move(e.options.onComplete));
      it = tweens_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the sweep: they may start or cancel tweens.
  for (auto& done : completions) engine_.Guard(nullptr, "Tween.onComplete", done);
}

}  // namespace tw
