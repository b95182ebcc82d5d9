#include "game/activities/Boat.h"

#include <cmath>

#include "game/flow/SpecificationBar.h"
#include "platform/render/Camera.h"

namespace tw {

TW_REGISTER_COMPONENT(Boat);

namespace {

// Roll amplitude in degrees, and how far (radians) the roll runs ahead of the bobbing.
constexpr float kRollDegrees = 3.0f;
constexpr float kRollPhase = 1.5f;

}  // namespace

void Boat::Reflect(TypeBuilder<Boat>& t) {
  t.Field("fieldOfView", &Boat::fieldOfView)
      .Field("mainCamera", &Boat::mainCamera)
      .Field("orgY", &Boat::orgY)
      .Field("waveSpeed", &Boat::waveSpeed)
      .Field("moveDis", &Boat::moveDis)
      .Field("specifications", &Boat::specifications)
      .Field("specBar", &Boat::specBar);
}

void Boat::OnEnable() {
  if (!mainCamera) mainCamera = Ref<Camera>(engine().FindObjectOfType<Camera>());
  Camera* camera = mainCamera.Get();
  if (!camera) return;
  camera->fieldOfView = fieldOfView;
  if (!specBar) specBar = Ref<SpecificationBar>(engine().FindObjectOfType<SpecificationBar>());
  SpecificationBar* bar = specBar.Get();
  if (!bar) return;
  // A model with more figures than the screen has bars publishes those that fit.
  for (size_t i = 0; i < specifications.size() && i < bar->fillerBarValues.size(); ++i) {
    bar->fillerBarValues[i] = specifications[i];
  }
}

void Boat::Start() { orgY = transform().position().y; }

void Boat::Update() {
  const float phase = static_cast<float>(Time::GameTime()) * waveSpeed;
  Vector3 position = transform().position();
  position.y = orgY + moveDis * std::sin(phase);
  transform().SetPosition(position);
  Vector3 euler = transform().localEulerAngles();
  euler.z = kRollDegrees * std::sin(phase + kRollPhase);
  transform().SetLocalEulerAngles(euler);
}

}  // namespace tw
