#pragma once
// The joint and cutter buttons of a machine: the joint button toggles between joined (the cutter
// button hidden) and unjoined (shown); the cutter button toggles the machine's "cutterOn", so the
// first press starts the cutter and the second stops it. Both are bound in the scene. Main thread
// only.

#include "platform/runtime/Engine.h"

namespace tw {

class Animator;

class MachineAnimationHandler : public Component {
 public:
  Ref<GameObject> AnimationButton;  // the cutter button
  Ref<Animator> anim;               // the machine's animator
  bool isJoint = true;              // the next joint press unjoins
  bool isAnimate = true;            // the next cutter press starts the cutter

  static void Reflect(TypeBuilder<MachineAnimationHandler>& t);
  void JointUnjointbtn();
  void Animaterbtnclick();
};

}  // namespace tw
