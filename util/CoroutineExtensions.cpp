/*
 * Each public method starts a matching private coroutine on this component and returns. The two
 * timed routines wait once and then call back; the two polling routines test their condition, call
 * back and finish if it holds, and otherwise wait and test again. Nothing is shared between
 * requests, so several can run side by side.
 */
#include "util/CoroutineExtensions.h"

#include "platform/sdk/ConsentInformation.h"
#include "platform/ui/Image.h"

namespace tw {

TW_REGISTER_COMPONENT(CoroutineExtensions);

void CoroutineExtensions::Reflect(TypeBuilder<CoroutineExtensions>& t) { Singleton::Reflect(t); }

void CoroutineExtensions::ReturnEventAfterTime(float timeToWait, std::function<void()> functionToCall) {
  // The callback is moved into a by-value parameter, which the coroutine frame keeps after the
  // caller's own copy has gone.
  StartCoroutine(ReturnEventAfterTimeCoroutine(timeToWait, std::move(functionToCall)), "ReturnEventAfterTimeCoroutine");
}

void CoroutineExtensions::ReturnEventAfterTime_RealTime(float timeToWait, std::function<void()> functionToCall) {
  StartCoroutine(ReturnEventAfterTime_RealTime_Coroutine(timeToWait, std::move(functionToCall)),
                 "ReturnEventAfterTime_RealTime_Coroutine");
}

void CoroutineExtensions::ReturnEventWhenScreenIsBlack(Ref<Image> screenFadeImage,
                                                       std::function<void()> functionToCall) {
  StartCoroutine(ReturnEventWhenScreenIsBlackCoroutine(screenFadeImage, std::move(functionToCall)),
                 "ReturnEventWhenScreenIsBlackCoroutine");
}

void CoroutineExtensions::WaitUntilConsentIsTaken(std::function<void()> functionToCall) {
  StartCoroutine(WaitUntilConsentIsTaken_Coroutine(std::move(functionToCall)), "WaitUntilConsentIsTaken_Coroutine");
}

Routine CoroutineExtensions::ReturnEventAfterTimeCoroutine(float timeToWait, std::function<void()> functionToCall) {
  co_await WaitForSeconds(timeToWait);
  // Calling an empty std::function throws, so a request without a callback just ends.
  if (functionToCall) functionToCall();
}

Routine CoroutineExtensions::ReturnEventAfterTime_RealTime_Coroutine(float timeToWait,
                                                                     std::function<void()> functionToCall) {
  co_await WaitForSecondsRealtime(timeToWait);
  if (functionToCall) functionToCall();
}

Routine CoroutineExtensions::ReturnEventWhenScreenIsBlackCoroutine(Ref<Image> screenFadeImage,
                                                                   std::function<void()> functionToCall) {
  // The test comes before the wait, so a callback can run inside the request call itself; callers
  // must be ready for that.
  for (;;) {
    // A missing image ends the routine through the reference's error, as a failing step does.
    if (screenFadeImage->color.a >= 0.95f) {
      if (functionToCall) functionToCall();
      // Leaving right after the callback is what limits a request to one call, even if the image
      // stays opaque.
      co_return;
    }
    co_await WaitForFixedUpdate();
  }
}

Routine CoroutineExtensions::WaitUntilConsentIsTaken_Coroutine(std::function<void()> functionToCall) {
  for (;;) {
    // Asked afresh on each pass, so a status that changes while waiting is noticed.
    if (ConsentInformation::Of(engine()).IsSettled()) {
      if (functionToCall) functionToCall();
      co_return;
    }
    co_await WaitForEndOfFrame();
  }
}

}  // namespace tw
