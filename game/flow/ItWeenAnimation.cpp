/*
 * Slides the menu's dialogs and buttons between positions set in the scene. Start picks the first
 * screen through ShowingUsernameDialouge: the name dialog, or the title menu when the stored flag
 * is set. Every motion goes through Move, while the title menu's buttons come in by a coroutine
 * that spaces their starts. The show and hide methods keep no record of what is visible, so a call
 * just starts a new motion toward its target.
 */
#include "game/flow/ItWeenAnimation.h"

#include "game/flow/GettingUserName.h"
#include "util/PrefsKeys.h"
#include "util/UiTween.h"

namespace tw {

TW_REGISTER_COMPONENT(ItWeenAnimation);

void ItWeenAnimation::Reflect(TypeBuilder<ItWeenAnimation>& t) {
  using A = ItWeenAnimation;
  t.Field("Playbtn", &A::Playbtn)
      .Field("Settingbtn", &A::Settingbtn)
      .Field("RateUsbtn", &A::RateUsbtn)
      .Field("Moreappsbtn", &A::Moreappsbtn)
      .Field("SettingDialouge", &A::SettingDialouge)
      .Field("Dialaogeusername", &A::Dialaogeusername)
      .Field("Dialaogemainmenue", &A::Dialaogemainmenue)
      .Field("PlaybtnOnPos", &A::PlaybtnOnPos)
      .Field("SettingbtnOnPos", &A::SettingbtnOnPos)
      .Field("RateUsbtnOnPos", &A::RateUsbtnOnPos)
      .Field("MoreappsbtnOnPos", &A::MoreappsbtnOnPos)
      .Field("SettingDialougeOnPos", &A::SettingDialougeOnPos)
      .Field("DialaogeusernameOnPos", &A::DialaogeusernameOnPos)
      .Field("DialaogemainmenueOnPos", &A::DialaogemainmenueOnPos)
      .Field("PlaybtnOffPos", &A::PlaybtnOffPos)
      .Field("SettingbtnOffPos", &A::SettingbtnOffPos)
      .Field("RateUsbtnOffPos", &A::RateUsbtnOffPos)
      .Field("MoreappsbtnOffPos", &A::MoreappsbtnOffPos)
      .Field("SettingDialougeOffPos", &A::SettingDialougeOffPos)
      .Field("DialaogeusernameOffPos", &A::DialaogeusernameOffPos)
      .Field("DialaogemainmenueOffPos", &A::DialaogemainmenueOffPos);
  t.Method("ShowingUsernameDialouge", &A::ShowingUsernameDialouge)
      .Method("ShowingUsernameDialougeAgain", &A::ShowingUsernameDialougeAgain)
      .Method("HiddinngUsernameDialouge", &A::HiddinngUsernameDialouge)
      .Method("ShowingMainmenueDialouge", &A::ShowingMainmenueDialouge)
      .Method("HiddinngMainmenueDialouge", &A::HiddinngMainmenueDialouge)
      .Method("ShowingSettinDialouge", &A::ShowingSettinDialouge)
      .Method("HiddinngSettingDialouge", &A::HiddinngSettingDialouge)
      .Method("ResetPlaybtn", &A::ResetPlaybtn);
}

void ItWeenAnimation::Start() {
  // Looked up before the first screen is chosen, because the later-run branch uses it; without a
  // prompt in the scene that call is skipped.
  gun = Ref<GettingUserName>(engine().FindObjectOfType<GettingUserName>());
  ShowingUsernameDialouge();
}

void ItWeenAnimation::Move(const Ref<GameObject>& target, Vector3 to, EaseType ease, float seconds) {
  if (GameObject* object = target.Get()) UiTween::Of(engine()).MoveLocal(*object, to, seconds, ease);
}

void ItWeenAnimation::ShowingUsernameDialouge() {
  // The flag records that the dialog was shown, not that a name was entered; the name has its own
  // key.
  if (engine().prefs().GetInt(PrefsKeys::kNameEnter, 0) != 0) {
    if (GettingUserName* prompt = gun.Get()) prompt->HiddinngDialouge();
    ShowingMainmenueDialouge();
    return;
  }
  Move(Dialaogeusername, DialaogeusernameOnPos, EaseType::EaseOutBounce, 1.0f);
  // Stored as soon as the dialog shows, so the prompt comes on the first run only.
  engine().prefs().SetInt(PrefsKeys::kNameEnter, 1);
}

// Unlike ShowingUsernameDialouge this ignores the flag, so it can bring the dialog back on any
// run.
void ItWeenAnimation::ShowingUsernameDialougeAgain() {
  Move(Dialaogeusername, DialaogeusernameOnPos, EaseType::EaseOutBounce, 1.0f);
  engine().prefs().SetInt(PrefsKeys::kNameEnter, 1);
}

void ItWeenAnimation::HiddinngUsernameDialouge() {
  Move(Dialaogeusername, DialaogeusernameOffPos, EaseType::Linear, 1.0f);
}

void ItWeenAnimation::ShowingMainmenueDialouge() {
  // The coroutine and the panel's slide run side by side: the panel takes one second, so the first
  // two buttons start moving while it is still on its way.
  StartCoroutine(DropInButtons(), "DropInButtons");
  Move(Dialaogemainmenue, DialaogemainmenueOnPos, EaseType::Linear, 1.0f);
}

void ItWeenAnimation::HiddinngMainmenueDialouge() {
  Move(Dialaogemainmenue, DialaogemainmenueOffPos, EaseType::Linear, 1.0f);
  ResetPlaybtn();
}

void ItWeenAnimation::ShowingSettinDialouge() {
  Move(SettingDialouge, SettingDialougeOnPos, EaseType::EaseOutBounce, 1.0f);
}

void ItWeenAnimation::HiddinngSettingDialouge() {
  Move(SettingDialouge, SettingDialougeOffPos, EaseType::EaseOutBounce, 1.0f);
}

void ItWeenAnimation::ResetPlaybtn() {
  // The moves start together and differ in duration, so the play button is out first, after one
  // second, and the rate-us button last, after three.
  Move(Moreappsbtn, MoreappsbtnOffPos, EaseType::Spring, 2.0f);
  Move(RateUsbtn, RateUsbtnOffPos, EaseType::EaseOutBounce, 3.0f);
  Move(Settingbtn, SettingbtnOffPos, EaseType::EaseOutBounce, 2.0f);
  Move(Playbtn, PlaybtnOffPos, EaseType::EaseOutBounce, 1.0f);
}

// The starts come at about 0.01, 0.51, 1.01 and 1.51 seconds and each move takes one second, so
// the play button settles last, at about 2.51.
Routine ItWeenAnimation::DropInButtons() {
  // Once started the sequence runs to its end; hiding the menu does not stop it.
  co_await WaitForSeconds(kFirstDropWait);
  Move(Moreappsbtn, MoreappsbtnOnPos, EaseType::Spring, 1.0f);
  co_await WaitForSeconds(kDropInterval);
  Move(RateUsbtn, RateUsbtnOnPos, EaseType::EaseOutBounce, 1.0f);
  co_await WaitForSeconds(kDropInterval);
  Move(Settingbtn, SettingbtnOnPos, EaseType::EaseOutBounce, 1.0f);
  co_await WaitForSeconds(kDropInterval);
  Move(Playbtn, PlaybtnOnPos, EaseType::EaseOutBounce, 1.0f);
}

}  // namespace tw
