#pragma once
// Fades an object out as the camera comes close and hides it closer still: hidden below
// `hideDistance`, alpha rising linearly to 1 at `fadeDistance`, opaque beyond. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Camera;
class Renderer;

class CloseCameraFade : public Component {
 public:
  Ref<Camera> camera;            // distance is measured to this camera; the main camera when empty
  Ref<GameObject> cameraTarget;  // distance is measured from this point; this object when empty
  Ref<Renderer> renderer;        // the renderer that fades; the one on this object when empty
  float fadeDistance = 2.0f;     // world units: at and beyond, fully opaque
  float hideDistance = 1.0f;     // world units: below, the renderer is off

  static void Reflect(TypeBuilder<CloseCameraFade>& t);

  // Fills empty references with their defaults; disables the component when one is still missing.
  void Setup();
  void Start() override;
  void Update() override;
};

}  // namespace tw
