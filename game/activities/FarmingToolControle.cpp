/*
 * Hitches a touched tool to the tractor and lets it go again. The trigger handlers record the tool
 * in `temp`, and the connect button hands it on to `hitched_`, which FixedUpdate reads to keep the
 * tool's first child in place until the disconnect button clears it. Buttons, joint points and
 * minimap markers are switched as opposites in the two button handlers, so a change to one usually
 * needs its mirror in the other.
 */
#include "game/activities/FarmingToolControle.h"

#include "game/activities/MachineLookup.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MinimapMarker.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tw {

TW_REGISTER_COMPONENT(FarmingToolControle);

void FarmingToolControle::Reflect(TypeBuilder<FarmingToolControle>& t) {
  t.Field("connectbtn", &FarmingToolControle::connectbtn)
      .Field("Unconnectbtn", &FarmingToolControle::Unconnectbtn)
      .Field("animation", &FarmingToolControle::animation)
      .Field("PariclarJointpointTH", &FarmingToolControle::PariclarJointpointTH)
      .Field("PariclarJointpointCutert", &FarmingToolControle::PariclarJointpointCutert)
      .Field("anim", &FarmingToolControle::anim)
      .Field("cutterAnim", &FarmingToolControle::cutterAnim)
      .Field("isAnimating", &FarmingToolControle::isAnimating)
      .Field("temp", &FarmingToolControle::temp);
  t.Method("ConnectingManager", &FarmingToolControle::ConnectingManager)
      .Method("UnConnectingManager", &FarmingToolControle::UnConnectingManager)
      .Method("AnimationHandling", &FarmingToolControle::AnimationHandling);
}

void FarmingToolControle::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("tool")) return;
  connectbtn->SetActive(true);
  temp = Ref<GameObject>(&other.gameObject());
}

void FarmingToolControle::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("tool")) return;
  connectbtn->SetActive(false);
  // Leaving hides the button but keeps the tool recorded, since UnConnectingManager takes its tool
  // from this field.
  temp = Ref<GameObject>(&other.gameObject());
}

namespace {

// The tool's first child: the part with the cutter's animator and the body that falls.
GameObject& FirstChild(GameObject& tool) {
  // Stops with a named error, because the callers use the returned reference without a check.
  if (tool.transform().childCount() == 0)
    throw MissingReferenceError("FarmingToolControle: the tool " + tool.name() + " has no parts");
  return tool.transform().GetChild(0)->gameObject();
}

}  // namespace

// Writes the pose saved at hitching back to the part each step; with nothing hitched it returns at
// once.
void FarmingToolControle::FixedUpdate() {
  GameObject* tool = hitched_.Get();
  if (!tool || tool->transform().childCount() == 0) return;
  Transform& part = *tool->transform().GetChild(0);
  part.SetLocalPosition(carriedPosition_);
  part.SetLocalRotation(carriedRotation_);
  // Clears the speed that gravity or contacts gave the part, which would otherwise build up while
  // its pose is being reset. A kinematic body is not driven by velocity and is left alone.
  if (auto* body = part.gameObject().GetComponent<Rigidbody>(); body && !body->isKinematic) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

void FarmingToolControle::ConnectingManager() {
  GameObject* tool = temp.Get();
  if (!tool) return;
  // Fetched before anything is switched, so a tool without parts raises the error with the scene
  // still unchanged.
  GameObject& part = FirstChild(*tool);
  if (Animator* cutter = part.GetComponent<Animator>()) cutter->SetBool("cutterOn", true);
  // Makes the next press of the animation button take the branch that starts the cutter's
  // "rotate".
  isAnimating = false;
  if (auto* capsule = tool->GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
  GameObject* hitch = MachineLookup::Named(MachineLookup::MachineOf(gameObject()), "toolchild");
  if (!hitch) throw MissingReferenceError("FarmingToolControle: no hitch \"toolchild\" for " + tool->name());
  tool->transform().SetParent(&hitch->transform(), true);
  // Parenting alone keeps the world pose, so the tool is then moved onto the hitch's position and
  // rotation.
  tool->transform().SetPositionAndRotation(hitch->transform().position(), hitch->transform().rotation());
  hitched_ = Ref<GameObject>(tool);
  // Local to the tool, so the saved pose stays valid wherever the tractor drives.
  carriedPosition_ = part.transform().localPosition();
  carriedRotation_ = part.transform().localRotation();
  ShowJointPoints(false);
  Unconnectbtn->SetActive(true);
  animation->SetActive(true);
  ShowToolMarker(*tool, false);
  ShowGoalMarker(true);
}

void FarmingToolControle::UnConnectingManager() {
  GameObject& tool = *temp;
  // Released first: while this is set, FixedUpdate would keep pinning the part and zeroing its
  // velocity, and it could not fall.
  hitched_.Reset();
  tool.transform().SetParent(nullptr, true);
  if (auto* capsule = tool.GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
  if (auto* body = FirstChild(tool).GetComponent<Rigidbody>()) {
    body->useGravity = true;
    // A sleeping body is not simulated, so it is woken to make gravity act at once.
    body->WakeUp();
  }
  Unconnectbtn->SetActive(false);
  // Offered again directly, without waiting for a new trigger entry, as the tool still lies at the
  // hitch.
  connectbtn->SetActive(true);
  animation->SetActive(false);
  ShowJointPoints(true);
  ShowToolMarker(tool, true);
  ShowGoalMarker(false);
}

// Alternates between two states, stopping one animator before starting the other. After hitching,
// the first press sets "rotate" on the cutter and clears the tractor's "cutterOn"; the second
// press reverses both.
void FarmingToolControle::AnimationHandling() {
  if (isAnimating) {
    cutterAnim->SetBool("rotate", false);
    anim->SetBool("cutterOn", true);
    isAnimating = false;
  } else {
    anim->SetBool("cutterOn", false);
    cutterAnim->SetBool("rotate", true);
    isAnimating = true;
  }
}

void FarmingToolControle::ShowJointPoints(bool shown) {
  PariclarJointpointTH->SetActive(shown);
  PariclarJointpointCutert->SetActive(shown);
}

void FarmingToolControle::ShowToolMarker(GameObject& tool, bool shown) {
  GameObject* holder = MachineLookup::Named(tool, "mapmarker");
  MinimapMarker* marker = holder ? holder->GetComponent<MinimapMarker>() : nullptr;
  if (!marker) throw MissingReferenceError("FarmingToolControle: no minimap marker \"mapmarker\" for " + tool.name());
  marker->Show(shown);
}

void FarmingToolControle::ShowGoalMarker(bool shown) {
  // Looked up by tag on each call, so no reference to the goal is held between hitching and
  // unhitching.
  GameObject* goal = engine().FindWithTag("endpoint");
  MinimapMarker* marker = goal ? goal->GetComponent<MinimapMarker>() : nullptr;
  if (!marker) throw MissingReferenceError("FarmingToolControle: no minimap marker on an object tagged \"endpoint\"");
  marker->Show(shown);
}

}  // namespace tw
