/*
 * Drives the menu by switching panels on and off: each button handler hides one panel, shows
 * another and, where needed, refreshes the level grid. The unlock value read by that refresh is
 * kept in a field, and PlayLevel checks its argument against it. The chosen environment and level
 * go into the preference store, and the loader is then activated to leave the menu. The
 * inLevelSelection flag, set by several handlers, decides what the Escape key does in Update.
 * Clicks are sent by message to a sound object that may be absent.
 */
#include "game/flow/play.h"

#include <string>

#include "ads/WatchVideoStore.h"
#include "game/flow/Constant.h"
#include "game/flow/PlayerPrefsHandler.h"
#include "game/flow/SceneLoader.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/runtime/SceneInstance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdFacadeLink.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(play);

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* g = object.Get()) g->SetActive(active);
}

}  // namespace

void play::Reflect(TypeBuilder<play>& t) {
  t.Field("main_menu_screen", &play::main_menu_screen)
      .Field("environmentPannel", &play::environmentPannel)
      .Field("level_selection", &play::level_selection)
      .Field("gamemode", &play::gamemode)
      .Field("CompEne_dialog", &play::CompEne_dialog)
      .Field("RateUSDialog", &play::RateUSDialog)
      .Field("Stars", &play::Stars)
      .Field("privacyPannel", &play::privacyPannel)
      .Field("quitPannel", &play::quitPannel)
      .Field("level", &play::level)
      .Field("playerPrefUnlockValue", &play::playerPrefUnlockValue)
      .Field("inLevelSelection", &play::inLevelSelection)
      .Field("SoundManager", &play::SoundManager)
      .Field("sceneLoader", &play::sceneLoader)
      .Field("PlayButton", &play::PlayButton)
      .Field("enableHints_loadingScreen", &play::enableHints_loadingScreen);
  t.Method("playButton", &play::playButton)
      .Method("BackFromEnvironmentSelection", &play::BackFromEnvironmentSelection)
      .Method("EnvironmentSelectionToLevelSelection", &play::EnvironmentSelectionToLevelSelection)
      .Method("level_selection_initaliztion", &play::level_selection_initaliztion)
      .Method("PlayLevel", &play::PlayLevel)
      .Method("BackFromLevelSelection", &play::BackFromLevelSelection)
      .Method("backButton", &play::backButton)
      .Method("BackButton_lvlslction", &play::BackButton_lvlslction)
      .Method("lvlmodebtn", &play::lvlmodebtn)
      .Method("VSMode_btn", &play::VSMode_btn)
      .Method("CompEnedialogbackbtn", &play::CompEnedialogbackbtn)
      .Method("RateUsOpen", &play::RateUsOpen)
      .Method("RateUs", &play::RateUs)
      .Method("MoreAppsClick", &play::MoreAppsClick)
      .Method("OpenStore", &play::OpenStore)
      .Method("OpenPrivacy", &play::OpenPrivacy)
      .Method("AcceptPrivacy", &play::AcceptPrivacy)
      .Method("DeclinedPrivacy", &play::DeclinedPrivacy)
      .Method("OpenExitPannel", &play::OpenExitPannel)
      .Method("CloseExitPannel", &play::CloseExitPannel)
      .Method("Exit", &play::Exit);
}

play* play::Instance() { return SceneInstance<play>::Get(); }

void play::Awake() {
  Time::SetTimeScale(1.0f);
  // A menu left over from an earlier load gives way to the new one, object and all.
  if (play* other = SceneInstance<play>::Remembered(); other && other != this) engine().Destroy(&other->gameObject());
  // Remembered last, so that the lookup above still returns the older menu and not this one.
  SceneInstance<play>::Remember(this);
}

void play::Start() { SoundManager = Ref<GameObject>(engine().FindWithTag("Sound")); }

void play::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // The flag is the sole test here, so a handler that changes panels also decides by it whether
  // Escape goes back or quits the application.
  if (inLevelSelection) {
    backButton();
  } else {
    Application::Quit();
  }
}

void play::OnDestroy() { SceneInstance<play>::Forget(this); }

void play::PlayClick() {
  GameObject* sound = SoundManager.Get();
  // The sound object may come from a scene loaded after this menu started.
  if (!sound) {
    // The tag search runs just while the handle is empty; the result is kept, so later clicks go
    // straight to the object.
    sound = engine().FindWithTag("Sound");
    SoundManager = Ref<GameObject>(sound);
  }
  // A message that reports failure falls through to the warning just as a missing object does, so
  // an object with the tag but no working receiver is noticed too.
  if (sound && sound->SendMessage("PlaySound", Json(0))) return;
  // Without a sound manager the menu still works, silently; said once per menu.
  if (!warnedNoSound_) {
    warnedNoSound_ = true;
    Log::Warning("play: no sound manager on an object tagged \"Sound\"; menu clicks are silent");
  }
}

void play::playButton() {
  PlayClick();
  SetActive(main_menu_screen, false);
  SetActive(environmentPannel, true);
  inLevelSelection = false;
  Time::SetTimeScale(1.0f);
  // The grid is refreshed while it is still out of view, so playerPrefUnlockValue is current
  // before a level can be chosen.
  levelCheck();
}

void play::BackFromEnvironmentSelection() {
  PlayClick();
  SetActive(main_menu_screen, true);
  SetActive(environmentPannel, false);
  inLevelSelection = false;
}

void play::EnvironmentSelectionToLevelSelection(int32_t envNo) {
  PlayClick();
  SetActive(environmentPannel, false);
  SetActive(level_selection, true);
  inLevelSelection = true;
  Time::SetTimeScale(1.0f);
  levelCheck();
  engine().prefs().SetInt(PrefsKeys::kEnvironmentNo, envNo);
}

void play::level_selection_initaliztion() {
  Time::SetTimeScale(1.0f);
  levelCheck();
}

void play::PlayLevel(int32_t levelNumber) {
  PlayClick();
  // Levels count from 1, so with an unlock value of 3, level 3 passes and level 4 returns after
  // the click. The value is the one from the last levelCheck, not a fresh read of the store.
  if (playerPrefUnlockValue < levelNumber) return;
  // The level is stored before the loader is looked up, so the choice stays in the preferences
  // even when the loader is missing and the start fails.
  engine().prefs().SetInt(PrefsKeys::kSelectedLevel, levelNumber);
  SceneLoader* loader = sceneLoader.Get();
  if (!loader) {
    Log::Error("play: no scene loader set; level " + std::to_string(levelNumber) + " cannot start");
    return;
  }
  // Set before the activation below, which starts the loader; the level itself is not loaded here,
  // as the vehicle choice comes first.
  loader->sceneName_s = "VehicleSelect";
  loader->gameObject().SetActive(true);
}

void play::BackFromLevelSelection() {
  PlayClick();
  SetActive(level_selection, false);
  SetActive(environmentPannel, true);
  inLevelSelection = false;
}

void play::backButton() {
  PlayClick();
  SetActive(environmentPannel, true);
  SetActive(level_selection, false);
  // Left set on purpose: a further back key shows the chooser again rather than quitting.
  inLevelSelection = true;
}

// Returns to the mode chooser, the panel lvlmodebtn opens the grid from, whereas
// BackFromLevelSelection returns to the environment chooser.
void play::BackButton_lvlslction() {
  PlayClick();
  SetActive(level_selection, false);
  SetActive(gamemode, true);
  inLevelSelection = false;
}

void play::lvlmodebtn() {
  PlayClick();
  SetActive(gamemode, false);
  SetActive(level_selection, true);
}

void play::VSMode_btn() {
  PlayClick();
  SetActive(CompEne_dialog, true);
  SetActive(gamemode, false);
}

void play::CompEnedialogbackbtn() {
  PlayClick();
  SetActive(CompEne_dialog, false);
  SetActive(gamemode, true);
}

void play::RateUsOpen() {
  PlayClick();
  SetActive(RateUSDialog, true);
}

void play::RateUs(int32_t i) {
  PlayClick();
  // Answers of 1 to 3 close the dialog and end here; 4 or more go on to light the stars and open
  // the store page. Both paths set the rate-us status to 1.
  if (i < 4) {
    SetActive(RateUSDialog, false);
    Constant::SetRateUsStatus(1);
    return;
  }
  // Stars beyond those the scene provides are reported, not read out of range.
  for (int32_t s = 0; s < i; ++s) {
    // The size is tested before the entry is read. With 5 stars in the list and an answer of 5, s
    // runs from 0 to 4; the first missing star ends the loop, but the dialog still closes and the
    // page still opens.
    Image* star = s < static_cast<int32_t>(Stars.size()) ? Stars[static_cast<size_t>(s)].Get() : nullptr;
    if (!star) {
      Log::Error("play: rate-us star " + std::to_string(s) + " is missing (" + std::to_string(i) + " chosen)");
      break;
    }
    // The image and its object are switched on separately, since a star stays invisible while
    // either of them is off.
    star->SetEnabled(true);
    star->gameObject().SetActive(true);
  }
  SetActive(RateUSDialog, false);
  Constant::SetRateUsStatus(1);
  Application::OpenURL(std::string(Constant::kStorePageLinkPrefix) + Constant::Package_Name());
}

void play::MoreAppsClick() {
  PlayClick();
  // The facade sits above the menus; without one (or with its switch off) nothing opens.
  const AdFacadeLink* ads = AdFacadeLink::Find();
  if (!ads || !ads->ShowsCustomNativeAds()) return;
  std::string page = engine().settings().GetString("app.developerPage");
  if (page.empty()) {
    Log::Error("play: the setting \"app.developerPage\" is empty; more games cannot open");
    return;
  }
  Application::OpenURL(page);
}

void play::OpenStore() {
  // The menu works in scenes without a store.
  if (WatchVideoStore* store = engine().FindObjectOfType<WatchVideoStore>()) store->OpenWatchVideoStore();
}

void play::OpenPrivacy() { SetActive(privacyPannel, true); }

void play::AcceptPrivacy() {
  SetActive(privacyPannel, false);
  SetActive(main_menu_screen, true);
  engine().prefs().SetInt(PrefsKeys::kPrivacyPolicy, 1);
}

// Opens the title menu just as accepting does, but writes nothing, so the stored answer keeps its
// earlier value.
void play::DeclinedPrivacy() {
  SetActive(privacyPannel, false);
  SetActive(main_menu_screen, true);
}

void play::OpenExitPannel() { SetActive(quitPannel, true); }

void play::CloseExitPannel() { SetActive(quitPannel, false); }

void play::Exit() { Application::Quit(); }

void play::levelCheck() {
  // Read from the store on every refresh, so a level unlocked since the last one becomes playable
  // without reloading the menu.
  playerPrefUnlockValue = PlayerPrefsHandler::UnlockedLevel();
  Log::Info("LevelUnlo0ck" + std::to_string(playerPrefUnlockValue));
  // Every button is set, locked or not; a stored value above the grid's size only unlocks all,
  // and missing buttons are reported once per refresh instead of being read out of range.
  const int count = static_cast<int>(level.size());
  int missing = 0;
  // The loop covers the longer of the expected grid and the actual list. With 18 entries and 20
  // expected, indices 18 and 19 count as missing; with 22 entries, the two extra buttons are set
  // as well, but would not be counted if absent.
  for (int i = 0; i < kLevelCount || i < count; ++i) {
    GameObject* buttonObject = i < count ? level[static_cast<size_t>(i)].Get() : nullptr;
    Button* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr;
    if (!button) {
      if (i < kLevelCount) ++missing;
      continue;
    }
    // Entry i is level i + 1, so a value of 3 unlocks entries 0, 1 and 2, which are levels 1 to 3.
    // This agrees with the test in PlayLevel.
    const bool unlocked = i < playerPrefUnlockValue;
    button->interactable = unlocked;
    // A "Lock" child, where the scene gives one, shows the locked state at a glance.
    if (Transform* lock = buttonObject->transform().Find("Lock")) lock->gameObject().SetActive(!unlocked);
  }
  if (missing > 0) Log::Error("play: " + std::to_string(missing) + " of the 20 level buttons are missing");
}

}  // namespace tw
