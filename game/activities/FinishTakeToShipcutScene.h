#pragma once
// Ends a cut-scene: hides the follow camera and the controls when it starts, and gives them back
// (hiding the cut-scene rig, its parent) when the cut-scene's animation calls EndCutScene.

#include "platform/runtime/Engine.h"

namespace tw {

class FinishTakeToShipcutScene : public Component {
 public:
  Ref<GameObject> RccCamera;     // the vehicle follow camera
  Ref<GameObject> UserControls;  // the on-screen controls

  static void Reflect(TypeBuilder<FinishTakeToShipcutScene>& t);
  void Start() override;
  void EndCutScene();
};

}  // namespace tw
