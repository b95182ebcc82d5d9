#pragma once
// Animation state as named parameters (bool, float, int, trigger) that motion components on the
// object read (see AnimatorMotion). Setters are callable by name. Triggers stay set until a
// motion consumes them or ResetTrigger runs. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace tw {

class Animator : public Component {
 public:
  float speed = 1.0f;                   // playback rate of every motion driven by this animator
  std::vector<std::string> startBools;  // bool parameters on from creation (a motion that always plays)

  static void Reflect(TypeBuilder<Animator>& t);
  void Awake() override;

  void SetBool(std::string name, bool value);
  bool GetBool(std::string name) const;
  void SetFloat(std::string name, float value);
  float GetFloat(std::string name) const;
  void SetInteger(std::string name, int value);
  int GetInteger(std::string name) const;
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  bool GetTrigger(const std::string& name) const;
  // Clears a set trigger and says whether it was set.
  bool ConsumeTrigger(const std::string& name);
  // The parameter read as a weight: bool and trigger 0/1, int and float as they are; 0 when unknown.
  float Weight(const std::string& name) const;

 private:
  std::map<std::string, float, std::less<>> values_;  // bools, ints and floats share one number
  std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace tw
