/*
 * Stores named parameters for other components to poll; nothing here moves an object. Bools, ints
 * and floats share one map of numbers, so setting a name through one type overwrites what another
 * type stored there. Triggers live in their own map.
 */
#include "platform/animation/Animator.h"

namespace tw {

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("speed", &Animator::speed).Field("startBools", &Animator::startBools);
  t.Method("SetBool", &Animator::SetBool)
      .Method("GetBool", &Animator::GetBool)
      .Method("SetFloat", &Animator::SetFloat)
      .Method("GetFloat", &Animator::GetFloat)
      .Method("SetInteger", &Animator::SetInteger)
      .Method("GetInteger", &Animator::GetInteger)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::Awake() {
  for (const std::string& name : startBools) SetBool(name, true);
}

void Animator::SetBool(std::string name, bool value) { values_[std::move(name)] = value ? 1.0f : 0.0f; }

// Any non-zero number counts as true, so a float of 0.5 reads as on.
bool Animator::GetBool(std::string name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second != 0.0f;
}

void Animator::SetFloat(std::string name, float value) { values_[std::move(name)] = value; }

float Animator::GetFloat(std::string name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0.0f : it->second;
}

// Kept as a float, so whole numbers beyond 16777216 may lose exactness.
void Animator::SetInteger(std::string name, int value) { values_[std::move(name)] = static_cast<float>(value); }

// Truncates toward zero: 2.9 reads as 2 and -2.9 as -2.
int Animator::GetInteger(std::string name) const { return static_cast<int>(GetFloat(std::move(name))); }

void Animator::SetTrigger(std::string name) { triggers_[std::move(name)] = true; }

void Animator::ResetTrigger(std::string name) { triggers_[std::move(name)] = false; }

bool Animator::GetTrigger(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

// Only the first caller after a SetTrigger gets true, so two motions sharing a trigger name on one
// animator do not both play.
bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

// A set trigger takes precedence over a number of the same name.
float Animator::Weight(const std::string& name) const {
  if (GetTrigger(name)) return 1.0f;
  return GetFloat(name);
}

TW_REGISTER_COMPONENT(Animator);

}  // namespace tw
