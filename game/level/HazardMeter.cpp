/*
 * Compares the vehicle's power with the last value seen and turns a drop into a message, a flash
 * and a sound. Update lets Track refresh the vehicle, the obstacle check and the panel before it
 * reads the power. The timers use unscaled time, so they run out even while game time is stopped.
 */
#include "game/level/HazardMeter.h"

#include <algorithm>

#include "game/level/Gameplayhud.h"
#include "game/level/LevelFail.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(HazardMeter);

void HazardMeter::Reflect(TypeBuilder<HazardMeter>& t) {
  t.Field("meter", &HazardMeter::meter)
      .Field("fill", &HazardMeter::fill)
      .Field("message", &HazardMeter::message)
      .Field("flash", &HazardMeter::flash)
      .Field("hitClip", &HazardMeter::hitClip)
      .Field("messageSeconds", &HazardMeter::messageSeconds)
      .Field("flashSeconds", &HazardMeter::flashSeconds);
}

void HazardMeter::Start() {
  Show(false);
  if (message) message->gameObject().SetActive(false);
  if (flash) flash->gameObject().SetActive(false);
}

void HazardMeter::Update() {
  const double now = Time::UnscaledTime();
  // Done before Track's early return, so a flash still ends when the vehicle is gone.
  if (flash && flash->gameObject().activeSelf() && now >= flashUntil_) flash->gameObject().SetActive(false);
  if (!Track()) return;
  LevelFail* vehicle = vehicle_.Get();
  const int32_t power = vehicle->power;
  // Only a drop counts as a hit; -1 means no power has been seen yet.
  if (lastPower_ >= 0 && power < lastPower_) OnHit(power);
  lastPower_ = power;
  // Power 2 of a starting 3 fills about 0.67; the clamp holds values outside the range at empty or
  // full.
  if (fill && startPower_ > 0) fill->fillAmount = std::clamp(static_cast<float>(power) / startPower_, 0.0f, 1.0f);
  if (!message) return;
  // Once the vehicle is out of power the warning stands until the level ends.
  const bool lastHitLeft = power <= 0 && vehicle->i == 0;
  if (lastHitLeft) message->text = kLastHitWarning;
  message->gameObject().SetActive(lastHitLeft || (vehicle->i == 0 && now < messageUntil_));
}

std::string HazardMeter::HitLine(int32_t power, int32_t startPower) {
  return "Hit! Power " + std::to_string(std::max(power, 0)) + " of " + std::to_string(startPower);
}

bool HazardMeter::Track() {
  LevelFail* vehicle = vehicle_.Get();
  if (vehicle && !vehicle->isActiveAndEnabled()) vehicle = nullptr;
  const double now = Time::UnscaledTime();
  if (!vehicle || now >= nextSearch_) {
    // The level and its vehicle arrive after the HUD (an additive load), so both are looked for
    // again now and then; obstacles can also be switched on later in a level.
    nextSearch_ = now + kRecheckSeconds;
    if (!vehicle) {
      vehicle = engine().FindObjectOfType<LevelFail>();
      vehicle_ = Ref<LevelFail>(vehicle);
      if (vehicle) {
        // Starting from the new vehicle's own power keeps a switch of vehicles from reading as a
        // hit.
        lastPower_ = vehicle->power;
        // At least 1, as Update divides by it.
        startPower_ = std::max(vehicle->power, 1);
      }
    }
    hasObstacles_ = engine().FindWithTag("Obstacle") != nullptr;
  }
  Show(vehicle && hasObstacles_);
  return vehicle != nullptr;
}

void HazardMeter::OnHit(int32_t power) {
  const double now = Time::UnscaledTime();
  if (message) message->text = HitLine(power, startPower_);
  messageUntil_ = now + messageSeconds;
  if (flash) {
    flash->gameObject().SetActive(true);
    flashUntil_ = now + flashSeconds;
  }
  if (Gameplayhud* hud = Gameplayhud::Instance()) hud->PlayAudioClip(hitClip);
}

void HazardMeter::Show(bool shown) {
  shown_ = shown;
  if (meter && meter->activeSelf() != shown) meter->SetActive(shown);
}

}  // namespace tw
