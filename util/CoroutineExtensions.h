#pragma once
// Runs a caller's callback later — after game or real time, once a fade image is opaque, or once
// ad consent is settled — on the helper's own object, so the callback still fires when the
// caller's object has gone. Requests cannot be cancelled; each fires at most once.

#include <functional>

#include "util/Singleton.h"

namespace tw {

class Image;

class CoroutineExtensions : public Singleton<CoroutineExtensions> {
 public:
  static void Reflect(TypeBuilder<CoroutineExtensions>& t);

  // After `timeToWait` seconds of scaled game time (never inside the call; 0 or less: next frame).
  void ReturnEventAfterTime(float timeToWait, std::function<void()> functionToCall);
  // After `timeToWait` seconds of unscaled real time (runs while the game is paused).
  void ReturnEventAfterTime_RealTime(float timeToWait, std::function<void()> functionToCall);
  // Once the image's colour alpha is 0.95 or more: tested at once, then after every physics step.
  void ReturnEventWhenScreenIsBlack(Ref<Image> screenFadeImage, std::function<void()> functionToCall);
  // Once consent is obtained or not required: tested at once, then at the end of every frame.
  void WaitUntilConsentIsTaken(std::function<void()> functionToCall);

 private:
  Routine ReturnEventAfterTimeCoroutine(float timeToWait, std::function<void()> functionToCall);
  Routine ReturnEventAfterTime_RealTime_Coroutine(float timeToWait, std::function<void()> functionToCall);
  Routine ReturnEventWhenScreenIsBlackCoroutine(Ref<Image> screenFadeImage, std::function<void()> functionToCall);
  Routine WaitUntilConsentIsTaken_Coroutine(std::function<void()> functionToCall);
};

}  // namespace tw
