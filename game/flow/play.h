#pragma once
// The main menu: the title menu, the environment chooser, the grid of twenty level buttons, and
// the small dialogs around them (rate us, more games, privacy, exit, store). Stores the chosen
// environment and level and starts the scene's loader towards "VehicleSelect". Main thread only.

#include <cstdint>
#include <vector>

#include "game/flow/Constant.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Image;
class SceneLoader;

class play : public Component {
 public:
  // Level buttons the grid refresh expects.
  static constexpr int kLevelCount = Constant::kLevelCount;

  Ref<GameObject> main_menu_screen;        // title menu panel
  Ref<GameObject> environmentPannel;       // environment chooser panel
  Ref<GameObject> level_selection;         // level grid panel
  Ref<GameObject> gamemode;                // mode chooser
  Ref<GameObject> CompEne_dialog;          // dialog behind the mode chooser
  Ref<GameObject> RateUSDialog;            // rate-us dialog
  std::vector<Ref<Image>> Stars;           // star images lit by a rate-us answer of 4 or 5
  Ref<GameObject> privacyPannel;           // privacy panel
  Ref<GameObject> quitPannel;              // exit panel
  std::vector<Ref<GameObject>> level;      // level buttons; entry i is level i + 1
  int32_t playerPrefUnlockValue = 1;       // "unlockLevel" as read by the last grid refresh
  bool inLevelSelection = false;           // the back key returns to the chooser instead of quitting
  Ref<GameObject> SoundManager;            // the object tagged "Sound", found at start
  Ref<SceneLoader> sceneLoader;            // the scene's inactive loader
  Ref<GameObject> PlayButton;              // held for the scene
  bool enableHints_loadingScreen = false;  // held for the scene

  static void Reflect(TypeBuilder<play>& t);

  // The menu in use; when none or destroyed, the first one in the loaded scenes.
  static play* Instance();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- button handlers ---
  void playButton();
  void BackFromEnvironmentSelection();
  void EnvironmentSelectionToLevelSelection(int32_t envNo);
  void level_selection_initaliztion();
  void PlayLevel(int32_t levelNumber);
  void BackFromLevelSelection();
  void backButton();
  void BackButton_lvlslction();
  void lvlmodebtn();
  void VSMode_btn();
  void CompEnedialogbackbtn();
  void RateUsOpen();
  void RateUs(int32_t i);
  void MoreAppsClick();
  void OpenStore();
  void OpenPrivacy();
  void AcceptPrivacy();
  void DeclinedPrivacy();
  void OpenExitPannel();
  void CloseExitPannel();
  void Exit();

 private:
  // The grid refresh: interactable up to "unlockLevel", locked after it.
  void levelCheck();
  // The button click, through the sound manager on the "Sound" object when there is one.
  void PlayClick();

  bool warnedNoSound_ = false;  // the missing sound manager was reported
};

}  // namespace tw
