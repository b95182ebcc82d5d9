#pragma once
// The joint / unjoint panel for attaching tools, keyed on "LevelNo" (never written, so 0: the
// per-frame step then does nothing).

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class OnOffManager : public Component {
 public:
  std::vector<Ref<GameObject>> On, Off, FirstOffObjects;  // tool objects
  Ref<GameObject> JointPointPartical, AnimateButton, UnAnimateButton, jointButton, UnjointButton;
  float rotationSpeed = 0.01f;
  bool IsUp = true;
  bool IsRotating = false;
  bool IsUpRotating = false;
  bool IsFirstTime = true;
  bool isChecking = true;
  int levelno = 0;  // copy of "LevelNo"

  static void Reflect(TypeBuilder<OnOffManager>& t);
  void Start() override;
  void Update() override;
  void animateButton();
  void UNanimateButton();
  void AnimationButtonDown() { IsRotating = true; }
  void AnimationButtonUp() { IsRotating = false; }
  void AnimateButtonFunction() { IsRotating = !IsRotating; }
};

}  // namespace tw
