/*
 * Handles one working collider per call: its tag picks the kind of work, MachineLookup finds the
 * machine and its rigidbody, and the speed decides whether the work counts. Each branch runs its
 * effects before AddProgress, so a missing part throws before the bar moves. DustOf keeps the last
 * particle system it found in lastDust_, which Destroying stops when it clears the marks. That
 * clearing follows the machine's exit after a delay, or GameFinish at once.
 */
#include "game/activities/dust.h"

#include "game/activities/MachineLookup.h"
#include "game/activities/Sliderfilling.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace tw {

TW_REGISTER_COMPONENT(dust);

void dust::Reflect(TypeBuilder<dust>& t) {
  t.Field("obj", &dust::obj)
      .Field("ForDisc", &dust::ForDisc)
      .Field("sliderValue", &dust::sliderValue)
      .Field("RotateableDisks", &dust::RotateableDisks)
      .Field("DrillRotator", &dust::DrillRotator)
      .Field("Xpos", &dust::Xpos)
      .Field("Ypos", &dust::Ypos)
      .Field("Zpos", &dust::Zpos);
  t.Method("Destroying", &dust::Destroying).Method("GameFinish", &dust::GameFinish);
}

// ---------------------------------------------------------------------------------------------
// Work, every physics step

void dust::OnTriggerStay(Collider& other) {
  const std::string& tag = other.gameObject().tag();
  const bool hull = tag == "hull", drill = tag == "dril", disc = tag == "disc";
  const bool water = tag == "water_machine", spray = tag == "spray_machine";
  // Past this test exactly one flag is true, so the last branch below takes the spray machine
  // without naming it.
  if (!hull && !drill && !disc && !water && !spray) return;

  // A tool that no driven machine carries (one left lying in the field) does no work.
  Rigidbody* body = MachineLookup::PlayerBody(other.gameObject());
  if (!body) return;
  GameObject& machine = MachineLookup::MachineOf(other.gameObject());
  const float speed = body->velocity().magnitude();

  // Fetched before any speed test, so dust also plays around a driven machine that stands still,
  // and a machine without dust throws before any work is done.
  ParticleSystem& particles = DustOf(machine);
  if (!particles.isPlaying()) particles.Play();

  if (hull) {
    if (speed > kPloughSpeed) {
      LeaveMark(obj, other);
      // The amount is per call, not per second: 20 steps of one plough collider add 20 x 0.05 = 1,
      // and a second "hull" collider inside adds its own share.
      AddProgress(0.05f);
    }
  } else if (drill) {
    if (speed > kDrillSpeed) {
      ShowFirstChild(machine, "particaldrop", true);
      DrillRotator->transform().Rotate(Vector3::right(), 10.0f, Space::World);
      AddProgress(0.04f);
    } else {
      ShowFirstChild(machine, "particaldrop", false);
    }
  } else if (disc) {
    if (speed > kDiscSpeed) {
      for (const Ref<GameObject>& d : RotateableDisks) d->transform().Rotate(Vector3::right(), 10.0f, Space::Self);
      LeaveMark(ForDisc, other);
      AddProgress(0.05f);
    }
  } else if (water) {
    if (speed > kWaterSpeed) {
      ShowFirstChild(machine, "particalWater", true);
      AddProgress(0.04f);
    } else {
      ShowFirstChild(machine, "particalWater", false);
    }
  } else if (speed > kSpraySpeed) {
    ShowEveryChild(machine, "particalWater", true);
    AddProgress(0.04f);
  } else {
    ShowFirstChild(machine, "particalWater", false);
  }
}

void dust::OnTriggerExit(Collider& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "Player") {
    // Nothing here cancels this call, so if the machine comes back within the 2 s, marks made
    // meanwhile go too.
    Invoke("Destroying", kMarkClearDelay);
    return;
  }
  const bool drill = tag == "dril", water = tag == "water_machine", spray = tag == "spray_machine";
  if (!drill && !water && !spray) return;
  GameObject& machine = MachineLookup::MachineOf(other.gameObject());
  DustOf(machine).Stop();
  if (water) ShowFirstChild(machine, "particalWater", false);
  if (spray) ShowEveryChild(machine, "particalWater", false);
  if (drill) ShowFirstChild(machine, "particaldrop", false);
}

// ---------------------------------------------------------------------------------------------
// Clearing

void dust::Destroying() {
  // Falls back to a search by tag when no dust was recorded or the recorded one is gone; finding
  // none is no error here, unlike in DustOf.
  if (ParticleSystem* particles = lastDust_.Get()) {
    particles->Stop();
  } else if (GameObject* tagged = engine().FindWithTag("dust")) {
    if (auto* p = tagged->GetComponent<ParticleSystem>()) p->Stop();
  }
  marks_.Clear();
  // Marks that other fields or scripts left are removed as well, as the tag says.
  for (GameObject* mark : engine().FindGameObjectsWithTag("mark")) engine().Destroy(mark);
}

void dust::GameFinish() { Destroying(); }

// ---------------------------------------------------------------------------------------------
// Steps

ParticleSystem& dust::DustOf(GameObject& machine) {
  GameObject* tagged = MachineLookup::Tagged(machine, "dust");
  ParticleSystem* particles = tagged ? tagged->GetComponent<ParticleSystem>() : nullptr;
  if (!particles) throw MissingReferenceError("dust: no dust particles (tagged \"dust\") on " + machine.name());
  lastDust_ = Ref<ParticleSystem>(particles);
  return *particles;
}

void dust::AddProgress(float amount) {
  // Looked up only while the reference is empty, then kept; the amount is added with no upper
  // limit here.
  if (!sliderValue) sliderValue = Ref<Sliderfilling>(Sliderfilling::Find());
  sliderValue->currentValue += amount;
}

// The tool's first child is the mark point. The offset is added as it is, not turned with the
// point: (10, 0, 5) with Ypos 0.1 gives (10, 0.1, 5) whatever the rotation.
void dust::LeaveMark(const Ref<GameObject>& prototype, Collider& working) {
  GameObject& tool = working.gameObject();
  if (tool.transform().childCount() == 0)
    throw MissingReferenceError("dust: the working collider " + tool.name() + " has no mark point");
  const Transform& point = *tool.transform().GetChild(0);
  marks_.Place(*prototype, point.position() + Vector3{Xpos, Ypos, Zpos}, point.rotation(), &transform());
}

// Switches the holder's first child, not the holder itself; a missing or empty holder throws even
// when hiding.
void dust::ShowFirstChild(GameObject& machine, const char* name, bool shown) {
  GameObject* holder = MachineLookup::Named(machine, name);
  if (!holder || holder->transform().childCount() == 0)
    throw MissingReferenceError(std::string("dust: no \"") + name + "\" effect on " + machine.name());
  holder->transform().GetChild(0)->gameObject().SetActive(shown);
}

// An empty holder is accepted here and nothing is switched, while ShowFirstChild throws on it.
void dust::ShowEveryChild(GameObject& machine, const char* name, bool shown) {
  GameObject* holder = MachineLookup::Named(machine, name);
  if (!holder) throw MissingReferenceError(std::string("dust: no \"") + name + "\" effect on " + machine.name());
  for (Transform* child : holder->transform().children()) child->gameObject().SetActive(shown);
}

}  // namespace tw
