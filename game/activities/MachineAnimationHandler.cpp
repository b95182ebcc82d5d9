/*
 * Runs two independent toggles, each with a flag that says what the next press will do. A press
 * changes the flag and its output together and never reads the button's or animator's real state,
 * so the flags must start in step with the scene.
 */
#include "game/activities/MachineAnimationHandler.h"

#include "platform/animation/Animator.h"

namespace tw {

TW_REGISTER_COMPONENT(MachineAnimationHandler);

void MachineAnimationHandler::Reflect(TypeBuilder<MachineAnimationHandler>& t) {
  t.Field("AnimationButton", &MachineAnimationHandler::AnimationButton)
      .Field("anim", &MachineAnimationHandler::anim)
      .Field("isJoint", &MachineAnimationHandler::isJoint)
      .Field("isAnimate", &MachineAnimationHandler::isAnimate);
  t.Method("JointUnjointbtn", &MachineAnimationHandler::JointUnjointbtn)
      .Method("Animaterbtnclick", &MachineAnimationHandler::Animaterbtnclick);
}

void MachineAnimationHandler::JointUnjointbtn() {
  if (isJoint) {
    isJoint = false;
    AnimationButton->SetActive(true);
  } else {
    isJoint = true;
    // Only the button is switched: "cutterOn" and isAnimate keep their values through a join.
    AnimationButton->SetActive(false);
  }
}

void MachineAnimationHandler::Animaterbtnclick() {
  if (isAnimate) {
    anim->SetBool("cutterOn", true);
    isAnimate = false;
  } else {
    anim->SetBool("cutterOn", false);
    isAnimate = true;
  }
}

}  // namespace tw
