#pragma once
// The autopilot of `tidewater --headless --demo`: plays the game from the consent question to the
// end of the chosen levels as a player would. It taps the on-screen buttons through the UI
// (pointer down and up at the button's centre), buys the boats its coins pay for and sails each,
// drives with the controls the level gives (BoatHands: the pedals and helm buttons, or the throttle
// and helm levers) toward the route arrow's target, waits while the fisherman works, plays a farm
// mission's farm once the skipper is ashore (FarmPilot), closes the dialogs and the ads that come
// up (AdPilot), watches one rewarded video in the store, and prints one line per event (scene
// loaded, objective, checkpoint, catch, farm steps, coins, dialog, ad closed, outcome) and a table
// of the levels at the end. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AdPilot.h"
#include "app/BoatHands.h"
#include "app/FarmPilot.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Text;

class DemoPilot {
 public:
  // `frame` runs one frame (headless at the fixed frame time, or in the window in real time) and
  // returns whether the player took over in it (a key, a click, a touch). With `caption` the
  // current action also shows as a line at the top of the screen.
  DemoPilot(Engine& engine, std::function<bool()> frame, std::ostream& out, bool caption = false);

  // Plays levels first..last (1-based, inclusive) from the scene already loading. Returns 0 when
  // every level was completed or the player took over, 1 when the run gave up (a screen that
  // never came, a level lost twice).
  int Run(int firstLevel, int lastLevel);

  // "3" or "1-3" within 1..20; nothing for anything else.
  static std::optional<std::pair<int, int>> ParseLevelRange(const std::string& text);

 private:
  enum class LevelResult { Won, Lost, Stuck };

  // One row of the closing table.
  struct LevelRow {
    int level = 0;
    std::string boat;
    std::string outcome;
    int tries = 0;
    double gameSeconds = 0.0;  // game time from the objective closed to the outcome, summed over tries
    double wallSeconds = 0.0;  // real time the level took, menus and tries included
    int catches = 0;
    int coins = 0;  // coins gained over the level's tries
  };

  // One frame of game time, then the event lines it caused.
  void Frame();
  // Frames until `done` holds or `seconds` passed outside the offline screen (or the screen held
  // the game for kOfflinePatience); whether it held.
  bool StepUntil(const std::function<bool()>& done, double seconds);
  // Whether the game stands still behind the offline screen (the device has no network).
  bool HeldOffline() const;
  bool SceneLoaded(const std::string& scene) const;
  // Frames until that scene is loaded (active or added).
  bool WaitForScene(const std::string& scene, double seconds);
  // The active object of that name or path once it shows, or nullptr after `seconds`.
  GameObject* WaitForObject(const std::string& nameOrPath, double seconds);
  // A tap at the control's centre; a control hidden under another element is pressed directly
  // (and said so), as a finger would find it after the other element went away.
  bool Tap(GameObject& control);
  // Whether a tap at the control's centre lands on it (nothing lies over it).
  bool Reachable(GameObject& control) const;
  bool TapWhenShown(const std::string& nameOrPath, double seconds);

  bool ThroughConsentToMainMenu();
  bool ChooseLevel(int level);
  // On the boat selection: buys the next boat the coins pay for, else picks an owned boat not yet
  // sailed, else the newest owned; then starts the level. The boat's name goes to `boat_`.
  bool ChooseBoat();
  // Once per run, from the main menu: one rewarded video in the store, closed after its reward.
  void WatchStoreVideo();
  void PrintTable() const;
  int TotalCatches() const;
  LevelResult PlayLevel(int level);
  // The helm for this frame: full ahead toward the arrow's target, easing off in tight turns and
  // backing off whatever it ran into; held on the level's controls by `hands_`.
  void Steer();
  void ReleaseHelm();
  // Where the bow points this frame: the arrow's checkpoint, or a coin ring on the way there.
  Vector3 CourseTarget(GameObject& boat, GameObject& checkpoint) const;

  // Event lines: what changed since the last frame.
  void Watch();
  void WatchDialog(const char* name, const std::string& path);
  void Say(const std::string& line);
  // The caption line at the top of the screen (made again after a scene load took it).
  void ShowCaption(const std::string& line);
  std::string Now() const;
  int Pref(const char* key, int fallback = 0) const;

  Engine& engine_;
  std::function<bool()> frame_;
  bool takenOver_ = false;    // the player has the controls: the pilot lets go and stops
  double liveSeconds_ = 0.0;  // real time of the frames run outside the offline screen
  double heldSeconds_ = 0.0;  // real time of the frames run behind it
  bool offline_ = false;      // the offline screen was up at the last frame (for its event line)
  std::ostream& out_;
  AdPilot ads_;  // closes the ads that come up, as a player would
  BoatHands hands_;

  std::set<int> scenes_;  // handles of the scenes loaded at the last frame
  int coins_ = 0;
  std::map<int, int> catches_;            // fish kind -> catches seen in the store
  std::map<int, std::string> fishNames_;  // fish kind -> the name its picture shows
  std::map<std::string, bool> dialogs_;
  Ref<GameObject> arrowTarget_;
  std::optional<FarmPilot> farm_;  // the farm hand of the level being played
  bool fishing_ = false;
  int level_ = 0;
  bool caption_ = false;
  Ref<Text> captionText_;
  std::string boat_;      // the boat chosen for the level being played
  std::set<int> sailed_;  // boats sailed in this run
  int boatCount_ = 0;     // boats the selection screen offers
  bool storeVideoWatched_ = false;
  int storeTries_ = 0;
  std::vector<LevelRow> rows_;
  double gameSeconds_ = 0.0;  // game time of the last PlayLevel
  // Unsticking: how long the boat has made no way under power, and the time left backing off.
  double stalledFor_ = 0.0;
  double backingFor_ = 0.0;
};

}  // namespace tw
