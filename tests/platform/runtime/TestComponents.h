#pragma once
// Small components that record what the engine did to them.

#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

namespace tw::test {

// Every hook appends "<object>.<hook>" to one shared journal.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public Component {
 public:
  int value = 0;
  std::string label;
  Ref<GameObject> target;
  int calls = 0;

  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Field("value", &Recorder::value).Field("label", &Recorder::label).Field("target", &Recorder::target);
    t.Method("Poke", &Recorder::Poke).Method("Add", &Recorder::Add).Method("Throw", &Recorder::Throw);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Poke() {
    ++calls;
    Note("Poke");
  }
  int Add(int amount) {
    value += amount;
    return value;
  }
  void Throw() { throw std::runtime_error("boom"); }

  void Note(const char* hook) { Journal().push_back(gameObject().name() + "." + hook); }
};

// Has no per-frame hooks at all.
class Quiet : public Component {};

}  // namespace tw::test
