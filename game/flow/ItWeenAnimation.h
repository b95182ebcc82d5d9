#pragma once
// The main menu's motions: the first-run name dialog, the title menu panel with its four buttons
// dropping in one after another, and the settings dialog. Each motion tweens an object's local
// position between a shown and a hidden position set in the scene (for UI elements the anchored
// position, see UiTween). Main thread only.

#include "platform/animation/EaseType.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Engine.h"

namespace tw {

class GettingUserName;

class ItWeenAnimation : public Component {
 public:
  // Seconds each step of the button drop-in waits after the one before (the first after the call).
  static constexpr double kFirstDropWait = 0.01;
  static constexpr double kDropInterval = 0.5;

  Ref<GameObject> Playbtn;            // title menu's play button
  Ref<GameObject> Settingbtn;         // settings button
  Ref<GameObject> RateUsbtn;          // rate-us button
  Ref<GameObject> Moreappsbtn;        // more-apps button
  Ref<GameObject> SettingDialouge;    // settings dialog
  Ref<GameObject> Dialaogeusername;   // player-name dialog
  Ref<GameObject> Dialaogemainmenue;  // title menu panel

  // Shown local positions.
  Vector3 PlaybtnOnPos, SettingbtnOnPos, RateUsbtnOnPos, MoreappsbtnOnPos;
  Vector3 SettingDialougeOnPos, DialaogeusernameOnPos, DialaogemainmenueOnPos;
  // Hidden local positions.
  Vector3 PlaybtnOffPos, SettingbtnOffPos, RateUsbtnOffPos, MoreappsbtnOffPos;
  Vector3 SettingDialougeOffPos, DialaogeusernameOffPos, DialaogemainmenueOffPos;

  Ref<GettingUserName> gun;  // the scene's name prompt, found at start

  static void Reflect(TypeBuilder<ItWeenAnimation>& t);

  void Start() override;

  // First run: name dialog in, "NameEnter" = 1; later runs: greeting and title menu in.
  void ShowingUsernameDialouge();
  void ShowingUsernameDialougeAgain();
  void HiddinngUsernameDialouge();
  // Title menu in, after starting the button drop-in.
  void ShowingMainmenueDialouge();
  // Title menu out, then the buttons.
  void HiddinngMainmenueDialouge();
  void ShowingSettinDialouge();
  void HiddinngSettingDialouge();
  // All four buttons back to their hidden positions at once.
  void ResetPlaybtn();

 private:
  // Moves `target` to `to`; a newer motion of the same object replaces an older one.
  void Move(const Ref<GameObject>& target, Vector3 to, EaseType ease, float seconds);
  Routine DropInButtons();
};

}  // namespace tw
