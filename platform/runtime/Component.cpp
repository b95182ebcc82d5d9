/*
 * Switches a component's hooks on and off, and passes its coroutines and delayed calls to the
 * engine's scheduler under its own identity. The engine is reached through the owning object, so
 * owner_ has to be set before these methods are used.
 */
#include "platform/runtime/Component.h"

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
  if (enabled_ == value || !IsAlive()) return;
  // Set before the hook runs, so that the hook already reads the new value. Before Awake or on an
  // inactive object, only this flag changes.
  enabled_ = value;
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (value && !enableCalled_) {
    engine().RunEnable(this);
  } else if (!value && enableCalled_) {
    engine().RunDisable(this);
  }
}

CoroutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  if (!IsAlive() || !owner_->activeInHierarchy()) {
    Log::Error("Coroutine '" + name + "' couldn't be started because the game object '" + owner_->name() +
               "' is inactive");
    return {};
  }
  return engine().scheduler().Start(*this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(CoroutineHandle handle) { engine().scheduler().Stop(handle); }
void Component::StopCoroutine(std::string_view name) { engine().scheduler().StopByName(*this, name); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(*this); }

void Component::Invoke(std::string_view method, float delaySeconds) {
  // The negative interval sets a single call apart from a repeating one.
  engine().scheduler().Invoke(*this, method, delaySeconds, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  engine().scheduler().Invoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() { engine().scheduler().CancelInvoke(*this, ""); }
void Component::CancelInvoke(std::string_view method) {
  // An empty name stands for every method in the scheduler call above, so here it is ignored
  // rather than cancelling them all.
  if (!method.empty()) engine().scheduler().CancelInvoke(*this, method);
}
bool Component::IsInvoking() const { return engine().scheduler().IsInvoking(*this, ""); }
bool Component::IsInvoking(std::string_view method) const {
  return !method.empty() && engine().scheduler().IsInvoking(*this, method);
}

}  // namespace tw
