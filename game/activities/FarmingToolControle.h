#pragma once
// On a tractor (the object with its trigger): a tool (tag "tool") touching the trigger offers the
// connect button; connecting parks the tool on the tractor's hitch "toolchild" and starts its
// cutter, shows the disconnect and tool animation buttons and turns the minimap from the tool's
// marker to the delivery goal's; disconnecting leaves the tool where the hitch was, with gravity
// on its first child so it falls to the ground. The buttons are bound in the scene. While a tool
// is hitched, its first child — a body of its own, which the simulation would leave behind — is
// carried on the hitch every physics step, so the tool goes where the tractor goes. Main thread
// only.

#include "platform/runtime/Engine.h"

namespace tw {

class Animator;

class FarmingToolControle : public Component {
 public:
  Ref<GameObject> connectbtn;                // connect button
  Ref<GameObject> Unconnectbtn;              // disconnect button
  Ref<GameObject> animation;                 // tool animation button
  Ref<GameObject> PariclarJointpointTH;      // joint-point marker
  Ref<GameObject> PariclarJointpointCutert;  // joint-point marker
  Ref<Animator> anim;                        // the tractor's animator
  Ref<Animator> cutterAnim;                  // the cutter's animator
  bool isAnimating = true;                   // the next animation press starts the tractor side
  Ref<GameObject> temp;                      // the tool last touched

  static void Reflect(TypeBuilder<FarmingToolControle>& t);
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The connect button; without a touched tool it does nothing.
  void ConnectingManager();
  // The disconnect button.
  void UnConnectingManager();
  // The tool animation button.
  void AnimationHandling();

 private:
  // The marker on the object named "mapmarker" (the tool's own first) or tagged "endpoint".
  void ShowToolMarker(GameObject& tool, bool shown);
  void ShowGoalMarker(bool shown);
  void ShowJointPoints(bool shown);

  Ref<GameObject> hitched_;  // the tool on the hitch now
  Vector3 carriedPosition_;  // its first child's local pose when it was hitched
  Quaternion carriedRotation_;
};

}  // namespace tw
