/*
 * Picks the camera that draws and converts between screen pixels and world positions. Both
 * conversions rebuild their matrices from the transform and the engine's current screen size on
 * each call, so they follow a moved camera or resized screen.
 */
#include "platform/render/Camera.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

TW_REGISTER_COMPONENT(Camera);

Camera* Camera::Main(Engine& engine) {
  Camera* best = nullptr;
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    // The strict comparison keeps the first camera found when depths are equal.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Camera* Camera::main() { return Engine::HasCurrent() ? Main(Engine::Current()) : nullptr; }

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale on a camera object must not squash the view, so the view is built from pose only.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vector2 p) const {
  const ScreenMetrics& s = ScreenMetrics::Of(engine());
  float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  Matrix4x4 inv = (ProjectionMatrix(w / h) * worldToCameraMatrix()).inverse();
  // Pixel y grows downwards but clip y upwards, hence the flip: on an 800x600 screen, pixel (400,
  // 150) gives (0, 0.5).
  float x = p.x / w * 2.0f - 1.0f, y = 1.0f - p.y / h * 2.0f;
  Vector3 nearPoint = inv.MultiplyPoint({x, y, -1.0f});
  Vector3 farPoint = inv.MultiplyPoint({x, y, 1.0f});
  return Ray::Make(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const ScreenMetrics& s = ScreenMetrics::Of(engine());
  float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector3 ndc = ProjectionMatrix(w / h).MultiplyPoint(view);
  // z comes from before the projection, so a negative one marks a point behind the camera.
  return {(ndc.x + 1.0f) * 0.5f * w, (1.0f - ndc.y) * 0.5f * h, view.z};
}

}  // namespace tw
