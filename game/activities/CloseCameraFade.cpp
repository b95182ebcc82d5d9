/*
 * Setup resolves the references at Start and switches the component off when one is missing;
 * Update relies on that and dereferences them directly each frame.
 */
#include "game/activities/CloseCameraFade.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace tw {

TW_REGISTER_COMPONENT(CloseCameraFade);

void CloseCameraFade::Reflect(TypeBuilder<CloseCameraFade>& t) {
  t.Field("camera", &CloseCameraFade::camera)
      .Field("cameraTarget", &CloseCameraFade::cameraTarget)
      .Field("renderer", &CloseCameraFade::renderer)
      .Field("fadeDistance", &CloseCameraFade::fadeDistance)
      .Field("hideDistance", &CloseCameraFade::hideDistance)
      .Method("Setup", &CloseCameraFade::Setup);
}

void CloseCameraFade::Setup() {
  if (!cameraTarget) cameraTarget = Ref<GameObject>(&gameObject());
  if (!renderer) renderer = Ref<Renderer>(GetComponent<Renderer>());
  if (!camera) camera = Ref<Camera>(Camera::Main(engine()));
  // Only the first gap is logged, in the order target, renderer, camera.
  const char* missing = !cameraTarget ? "No camera target assigned. Please correct and restart."
                        : !renderer   ? "No renderer assigned. Please correct and restart."
                        : !camera     ? "No camera assigned. Please correct and restart."
                                      : nullptr;
  if (missing) {
    Log::Error(missing);
    SetEnabled(false);
  }
}

void CloseCameraFade::Start() { Setup(); }

void CloseCameraFade::Update() {
  const float d = Vector3::Distance(cameraTarget->transform().position(), camera->transform().position());
  Renderer& r = *renderer;
  if (d < hideDistance) {
    r.SetEnabled(false);
    return;
  }
  // Brings the renderer back after a hidden spell, before the alpha is worked out.
  r.SetEnabled(true);
  // With fadeDistance 2 and hideDistance 1, d = 1.25 gives 1 - 0.75 / 1 = 0.25. Equal distances
  // never reach the division, since d is then already at or beyond fadeDistance.
  const float a = d >= fadeDistance ? 1.0f : 1.0f - (fadeDistance - d) / (fadeDistance - hideDistance);
  Color c = r.GetColor();
  if (c.a != a) {
    c.a = a;
    r.SetColor(c);
  }
}

}  // namespace tw
