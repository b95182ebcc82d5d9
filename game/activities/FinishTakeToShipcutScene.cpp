/*
 * Takes the camera and controls away in Start and returns them in EndCutScene, which is registered
 * by name.
 */
#include "game/activities/FinishTakeToShipcutScene.h"

namespace tw {

TW_REGISTER_COMPONENT(FinishTakeToShipcutScene);

void FinishTakeToShipcutScene::Reflect(TypeBuilder<FinishTakeToShipcutScene>& t) {
  t.Field("RccCamera", &FinishTakeToShipcutScene::RccCamera)
      .Field("UserControls", &FinishTakeToShipcutScene::UserControls);
  t.Method("EndCutScene", &FinishTakeToShipcutScene::EndCutScene);
}

void FinishTakeToShipcutScene::Start() {
  UserControls->SetActive(false);
  RccCamera->SetActive(false);
}

void FinishTakeToShipcutScene::EndCutScene() {
  UserControls->SetActive(true);
  RccCamera->SetActive(true);
  // Comes last because hiding the parent also deactivates this object; without a parent nothing is
  // hidden.
  if (Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

}  // namespace tw
