/*
 * Places the camera relative to its target in each LateUpdate, by one of three modes. SetTarget
 * and ChangeCamera clear placed_, which makes the next TPS update jump to its goal instead of
 * easing from an old pose. yaw_ and currentHeight_ carry the smoothed TPS state between frames;
 * TOP and ORBIT compute their pose afresh each time.
 */
#include "platform/vehicles/RCC_Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"

namespace tw {

void RCC_Camera::Reflect(TypeBuilder<RCC_Camera>& t) {
  t.Field("playerCar", &RCC_Camera::playerCar)
      .Field("cameraMode", &RCC_Camera::cameraMode)
      .Field("distance", &RCC_Camera::distance)
      .Field("height", &RCC_Camera::height)
      .Field("heightDamping", &RCC_Camera::heightDamping)
      .Field("rotationDamping", &RCC_Camera::rotationDamping)
      .Field("positionDamping", &RCC_Camera::positionDamping)
      .Field("topHeight", &RCC_Camera::topHeight)
      .Field("orbitDistance", &RCC_Camera::orbitDistance)
      .Field("orbitX", &RCC_Camera::orbitX)
      .Field("orbitY", &RCC_Camera::orbitY)
      .Field("orbitSpeed", &RCC_Camera::orbitSpeed)
      .Field("targetTag", &RCC_Camera::targetTag);
  t.Method("SetTarget", &RCC_Camera::SetTarget)
      .Method("ChangeCamera", &RCC_Camera::ChangeCamera)
      .Method("OrbitDrag", &RCC_Camera::OrbitDrag);
}

void RCC_Camera::SetTarget(Ref<GameObject> target) {
  playerCar = target;
  placed_ = false;
}

void RCC_Camera::ChangeCamera() {
  cameraMode = static_cast<RCC_CameraMode>((static_cast<int>(cameraMode) + 1) % 3);
  placed_ = false;
}

void RCC_Camera::OrbitDrag(float dx, float dy) {
  orbitY += dx * orbitSpeed;
  // Stopping at 80 degrees keeps a drag from swinging the camera over the top of the target.
  orbitX = std::clamp(orbitX - dy * orbitSpeed, -10.0f, 80.0f);
}

void RCC_Camera::LateUpdate() {
  // Repeated at each update while there is no target, so a car that appears later is still picked
  // up.
  if (!playerCar) {
    if (GameObject* found = engine().FindWithTag(targetTag)) SetTarget(found);
  }
  GameObject* target = playerCar.Get();
  if (!target) return;
  const Transform& tt = target->transform();
  Transform& cam = transform();
  float dt = Time::DeltaTime();
  Vector3 focus = tt.position();
  float targetYaw = tt.eulerAngles().y;

  switch (cameraMode) {
    case RCC_CameraMode::TPS: {
      if (!placed_) {
        yaw_ = targetYaw;
        currentHeight_ = focus.y + height;
      }
      // Frame-rate independent smoothing: the same share closes per second at any frame rate.
      yaw_ = Mathf::LerpAngle(yaw_, targetYaw, 1.0f - std::exp(-rotationDamping * dt));
      // With heightDamping 2 and dt 0.02 the share is 1 - exp(-0.04), about 4% of the remaining
      // gap. With positive damping it stays below 1 however long the frame, so the height doesn't
      // overshoot.
      currentHeight_ = Mathf::Lerp(currentHeight_, focus.y + height, 1.0f - std::exp(-heightDamping * dt));
      Vector3 behind = Quaternion::Euler(0, yaw_, 0) * Vector3::back() * distance;
      Vector3 wanted{focus.x + behind.x, currentHeight_, focus.z + behind.z};
      Vector3 p = placed_ ? Vector3::Lerp(cam.position(), wanted, 1.0f - std::exp(-positionDamping * dt)) : wanted;
      cam.SetPosition(p);
      // Aims above the target's origin: 0.8 m for a height of 2.
      cam.LookAt(focus + Vector3::up() * (height * 0.4f));
      break;
    }
    case RCC_CameraMode::TOP:
      cam.SetPosition(focus + Vector3::up() * topHeight);
      cam.SetRotation(Quaternion::Euler(90.0f, targetYaw, 0.0f));
      break;
    case RCC_CameraMode::ORBIT: {
      Quaternion q = Quaternion::Euler(orbitX, orbitY, 0.0f);
      // Stepping back along the view direction of q and then using q as the rotation keeps the
      // focus in the centre of the view.
      cam.SetPosition(focus + q * Vector3::back() * orbitDistance);
      cam.SetRotation(q);
      break;
    }
  }
  placed_ = true;
}

TW_REGISTER_COMPONENT(RCC_Camera);

}  // namespace tw
