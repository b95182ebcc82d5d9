/*
 * Seats a walking player in the vehicle and puts him out again by reparenting and hiding his
 * object while camera, dashboard and control change over. Act starts Entry, which calls GetIn and
 * then holds `temp` for `waitTime`; Update reads `opened` and `temp` to decide whether leaving is
 * offered. GetOut clears `opened` and stamps leftAt_, which the next Entry checks before letting
 * him in.
 */
#include "game/activities/RCC_EnterExitCar.h"

#include "platform/log/Log.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Time.h"
#include "platform/vehicles/RCC_Camera.h"
#include "platform/vehicles/RCC_CarControllerV3.h"
#include "platform/vehicles/RCC_DashboardInputs.h"
#include "platform/vehicles/RCC_Settings.h"

namespace tw {

TW_REGISTER_COMPONENT(RCC_EnterExitCar);

bool RCC_EnterExitCar::GetOutFlag = true;

void RCC_EnterExitCar::Reflect(TypeBuilder<RCC_EnterExitCar>& t) {
  t.Field("carController", &RCC_EnterExitCar::carController)
      .Field("carCamera", &RCC_EnterExitCar::carCamera)
      .Field("player", &RCC_EnterExitCar::player)
      .Field("dashboard", &RCC_EnterExitCar::dashboard)
      .Field("getOutPosition", &RCC_EnterExitCar::getOutPosition)
      .Field("getOutButton", &RCC_EnterExitCar::getOutButton)
      .Field("isPlayerIn", &RCC_EnterExitCar::isPlayerIn)
      .Field("opened", &RCC_EnterExitCar::opened)
      .Field("waitTime", &RCC_EnterExitCar::waitTime)
      .Field("temp", &RCC_EnterExitCar::temp);
  t.Method("Act", &RCC_EnterExitCar::Act)
      .Method("GetIn", &RCC_EnterExitCar::GetIn)
      .Method("GetOut", &RCC_EnterExitCar::GetOut);
}

void RCC_EnterExitCar::Awake() {
  if (!carController) carController = Ref<RCC_CarControllerV3>(GetComponent<RCC_CarControllerV3>());
  // This component seats the player; the package controller's own seat stays out of it.
  if (RCC_CarControllerV3* car = carController.Get()) car->handlesEntry = false;
  if (!carCamera) {
    if (RCC_Camera* follow = engine().FindObjectOfType<RCC_Camera>(true))
      carCamera = Ref<GameObject>(&follow->gameObject());
  }
  if (!dashboard) {
    if (RCC_DashboardInputs* d = engine().FindObjectOfType<RCC_DashboardInputs>(true))
      dashboard = Ref<GameObject>(&d->gameObject());
  }
  if (!getOutPosition) {
    GameObject* spot = engine().CreateGameObject("Get Out Position");
    // As a child of the vehicle the spot moves and turns with it, so the offset stays on the same
    // side wherever the vehicle stops.
    spot->transform().SetParent(&transform(), false);
    spot->transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    spot->transform().SetLocalRotation(Quaternion::identity());
    getOutPosition = Ref<GameObject>(spot);
  }
}

void RCC_EnterExitCar::Start() {
  if (dashboard) StartCoroutine(DashboardOffAtFrameEnd(), "DashboardOffAtFrameEnd");
}

Routine RCC_EnterExitCar::DashboardOffAtFrameEnd() {
  // The dashboard keeps its scene state for the rest of the starting frame and is hidden only once
  // that frame's work is done.
  co_await WaitForEndOfFrame();
  if (GameObject* d = dashboard.Get()) d->SetActive(false);
}

void RCC_EnterExitCar::Update() {
  const bool mayLeave = GetOutFlag && opened && !temp;
  // The current state is compared first, so SetActive is called only when the answer changes.
  if (GameObject* button = getOutButton.Get(); button && button->activeSelf() != mayLeave) button->SetActive(mayLeave);
  if (mayLeave && RCC_Settings::Instance().controllerType == RCC_ControllerType::Keyboard &&
      Input::GetKeyDown(KeyCode::E)) {
    GetOut();
  }
  // Written every frame from isPlayerIn, so a control flag set elsewhere lasts only until the next
  // Update. After a GetOut just above, it already passes false.
  carController->SetCanControl(isPlayerIn);
}

void RCC_EnterExitCar::Act(Ref<GameObject> playerRoot) { StartCoroutine(Entry(playerRoot), "Act"); }

Routine RCC_EnterExitCar::Entry(Ref<GameObject> playerRoot) {
  // With `waitTime` 1, an exit at 10.0 s makes an Act at 10.4 s return here, while one at 11.0 s
  // goes on. leftAt_ starts far in the past so that the first entry is not refused.
  if (!opened && Time::GameTime() - leftAt_ < waitTime) {
    // Just out: a get-in that runs by itself would put him straight back.
    co_return;
  }
  player = playerRoot;
  temp = false;
  if (opened) co_return;
  GetIn();
  // No wait separates this from setting `temp`, so Update cannot see an open entry without its
  // guard.
  opened = true;
  temp = true;
  co_await WaitForSeconds(waitTime);
  temp = false;
}

void RCC_EnterExitCar::GetIn() {
  isPlayerIn = true;
  if (GameObject* cam = carCamera.Get()) {
    cam->SetActive(true);
    if (auto* follow = cam->GetComponent<RCC_Camera>()) {
      follow->cameraMode = RCC_CameraMode::TPS;
      follow->SetTarget(Ref<GameObject>(&gameObject()));
    }
  }
  Transform& seated = player->transform();
  // The player becomes a child at the vehicle's origin, so he travels with it while hidden and
  // needs no updating during the drive.
  seated.SetParent(&transform(), false);
  seated.SetLocalPosition(Vector3::zero());
  seated.SetLocalRotation(Quaternion::identity());
  player->SetActive(false);
  carController->SetCanControl(true);
  if (GameObject* d = dashboard.Get()) {
    d->SetActive(true);
    if (auto* inputs = d->GetComponent<RCC_DashboardInputs>()) inputs->vehicle = carController;
  }
  // An engine left running by keepEnginesAlive is not started a second time.
  if (!carController->engineRunning) SendMessage("StartEngine");
}

void RCC_EnterExitCar::GetOut() {
  // Makes a repeated call harmless: a second press would otherwise move the walking player back to
  // the exit spot.
  if (!isPlayerIn) return;
  isPlayerIn = false;
  Transform& walker = player->transform();
  // Detached before he is placed, or he would go on moving with the vehicle after leaving it.
  walker.SetParent(nullptr, true);
  const Transform& spot = getOutPosition->transform();
  walker.SetPositionAndRotation(spot.position(), spot.rotation());
  // Keeps only the heading, so a tilted vehicle does not leave him leaning: Euler angles (20, 90,
  // 5) at the spot become (0, 90, 0).
  walker.SetRotation(Quaternion::Euler(0.0f, walker.eulerAngles().y, 0.0f));
  if (GameObject* cam = carCamera.Get()) cam->SetActive(false);
  player->SetActive(true);
  carController->SetCanControl(false);
  if (!RCC_Settings::Instance().keepEnginesAlive) carController->KillEngine();
  if (GameObject* d = dashboard.Get()) d->SetActive(false);
  // What the per-frame rule did after putting the player out: outside, guard up until the next Act.
  opened = false;
  temp = true;
  leftAt_ = Time::GameTime();
}

}  // namespace tw
