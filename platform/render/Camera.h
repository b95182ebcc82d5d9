#pragma once
// A perspective view of the world. Of the active, enabled cameras the one with the highest depth
// draws (the game switches camera objects on and off). Looks along its transform's +z.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/render/CameraClearFlags.h"
#include "platform/runtime/Component.h"

namespace tw {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // the highest draws
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // The camera that draws this frame, or nullptr.
  static Camera* Main(Engine& engine);
  static Camera* main();

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix(float aspect) const;
  // Screen pixels (top-left origin) on the engine's screen to a world ray, and back (z = distance along view).
  Ray ScreenPointToRay(Vector2 screenPoint) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor);
  }
};

}  // namespace tw
