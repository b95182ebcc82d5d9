#include "app/DemoPilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "game/activities/CashToPick.h"
#include "game/activities/FishingManControler.h"
#include "game/activities/lookAtPointer.h"
#include "game/flow/VehicleSelction.h"
#include "game/level/Gameplayhud.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIHitTest.h"
#include "services/ContinuesInternetConnectivityController.h"
#include "util/PrefsKeys.h"

namespace tw {
namespace {

constexpr int kFishKinds = 5;
constexpr double kLevelSeconds = 420.0;  // game time a level may take before the pilot gives up
// Real time one wait sits behind the offline screen before the pilot gives up on the network.
constexpr double kOfflinePatience = 600.0;
constexpr float kFullHelmDegrees = 30.0f;   // heading error that puts the helm hard over
constexpr float kTightTurnDegrees = 70.0f;  // beyond this the pilot turns at reduced power
constexpr double kStallSeconds = 3.0;       // under power without way for this long: back off
constexpr double kBackOffSeconds = 2.5;
constexpr int kExtraPlays = 3;               // plays of the last level to earn a boat not bought yet
constexpr float kCoinDetourDegrees = 45.0f;  // a coin ring this far off the bow is worth the detour

const char* const kHud = "GameplayHUD/Canvas/";

std::string Path(const char* relative) { return std::string(kHud) + relative; }

// Heading error in degrees (-180..180) from the boat's bow to the target, positive to starboard.
float HeadingError(const Transform& boat, const Vector3& target) {
  Vector3 to = target - boat.position();
  Vector3 bow = boat.forward();
  float angle = std::atan2(to.x, to.z) - std::atan2(bow.x, bow.z);
  angle = std::remainder(angle, 2.0f * static_cast<float>(M_PI));
  return angle * 180.0f / static_cast<float>(M_PI);
}

// "Root/Child/Control": the path Engine::Find takes.
std::string PathOf(GameObject& object) {
  std::string path = object.name();
  for (Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The fish's name from its picture's caption ("You caught a Salmon!" -> "Salmon").
std::string FishName(std::string caption) {
  for (const char* lead : {"You caught an ", "You caught a "}) {
    if (caption.rfind(lead, 0) == 0) caption.erase(0, std::char_traits<char>::length(lead));
  }
  while (!caption.empty() && (caption.back() == '!' || caption.back() == '.')) caption.pop_back();
  return caption;
}

}  // namespace

DemoPilot::DemoPilot(Engine& engine, std::function<bool()> frame, std::ostream& out, bool caption)
    : engine_(engine),
      frame_(std::move(frame)),
      out_(out),
      ads_(engine, [this](const std::string& line) { Say(line); }),
      hands_(engine),
      caption_(caption) {}

std::optional<std::pair<int, int>> DemoPilot::ParseLevelRange(const std::string& text) {
  int first = 0;
  int last = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d%c", &first, &last, &tail) == 2) {
  } else if (std::sscanf(text.c_str(), "%d%c", &first, &tail) == 1) {
    last = first;
  } else {
    return std::nullopt;
  }
  if (first < 1 || last > Constant::kLevelCount || first > last) return std::nullopt;
  return std::make_pair(first, last);
}

std::string DemoPilot::Now() const {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", engine_.time().unscaledTime);
  return stamp;
}

int DemoPilot::TotalCatches() const {
  int total = 0;
  for (const auto& [kind, count] : catches_) total += count;
  return total;
}

void DemoPilot::PrintTable() const {
  char line[160];
  out_ << "\n level  boat        outcome    tries  game time  catches  coins   wall\n";
  double game = 0.0, wall = 0.0;
  for (const LevelRow& row : rows_) {
    std::snprintf(line, sizeof line, " %5d  %-10s  %-9s  %5d  %7.1f s  %7d  %5d  %5.2f s\n", row.level,
                  row.boat.c_str(), row.outcome.c_str(), row.tries, row.gameSeconds, row.catches, row.coins,
                  row.wallSeconds);
    out_ << line;
    game += row.gameSeconds;
    wall += row.wallSeconds;
  }
  std::snprintf(line, sizeof line, " total%34.1f s%23.1f s\n", game, wall);
  out_ << line;
  out_ << std::flush;
}

void DemoPilot::Say(const std::string& line) {
  out_ << Now() << line << '\n' << std::flush;
  if (caption_ && !takenOver_) ShowCaption(line);
}

void DemoPilot::ShowCaption(const std::string& line) {
  Text* text = captionText_.Get();
  if (!text) {
    GameObject* root = engine_.CreateGameObject("DemoCaption");
    engine_.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    GameObject* strip = engine_.CreateGameObject("Line");
    strip->transform().SetParent(&root->transform());
    auto* rect = strip->AddComponent<RectTransform>();
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -8.0f};
    rect->sizeDelta = {-32.0f, 36.0f};
    text = strip->AddComponent<Text>();
    text->fontSize = 22;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->color = Color{1.0f, 0.95f, 0.6f, 1.0f};
    captionText_ = text;
  }
  text->text = "autopilot: " + line + "   (any key or click takes over)";
}

int DemoPilot::Pref(const char* key, int fallback) const { return engine_.prefs().GetInt(key, fallback); }

void DemoPilot::Frame() {
  const double before = engine_.time().unscaledTime;
  const bool held = HeldOffline();
  const bool touched = frame_();
  (held ? heldSeconds_ : liveSeconds_) += engine_.time().unscaledTime - before;
  if (touched && !takenOver_) {
    takenOver_ = true;
    hands_.Release();
    engine_.input().SetAxis("Vertical", 0.0f);
    engine_.input().SetAxis("Horizontal", 0.0f);
    Say("the player takes over");
    if (Text* text = captionText_.Get()) text->gameObject().SetActive(false);
  }
  if (takenOver_) return;
  Watch();
  ads_.Step();
}

bool DemoPilot::StepUntil(const std::function<bool()>& done, double seconds) {
  // Time behind the offline screen does not count: the game stands still there, and a player
  // waits for the network before expecting a button, a dialog or a scene.
  const double end = liveSeconds_ + seconds;
  const double offlineEnd = heldSeconds_ + kOfflinePatience;
  while (!done()) {
    if (liveSeconds_ >= end || heldSeconds_ >= offlineEnd || engine_.quitRequested() || takenOver_) return done();
    Frame();
  }
  return true;
}

bool DemoPilot::HeldOffline() const {
  const ContinuesInternetConnectivityController* watcher = ContinuesInternetConnectivityController::Instance();
  const GameObject* screen = watcher ? watcher->internetConnectivityCanvas.Get() : nullptr;
  return screen && screen->activeInHierarchy();
}

bool DemoPilot::SceneLoaded(const std::string& scene) const {
  const SceneInfo info = engine_.scenes().GetSceneByName(scene);
  return info.IsValid() && info.loaded;
}

bool DemoPilot::WaitForScene(const std::string& scene, double seconds) {
  return StepUntil([&] { return SceneLoaded(scene); }, seconds);
}

GameObject* DemoPilot::WaitForObject(const std::string& nameOrPath, double seconds) {
  GameObject* found = nullptr;
  StepUntil([&] { return (found = engine_.Find(nameOrPath)) != nullptr; }, seconds);
  return found;
}

bool DemoPilot::Reachable(GameObject& control) const {
  Selectable* wanted = control.GetComponent<Selectable>();
  auto* rect = control.GetComponent<RectTransform>();
  if (!wanted || !rect) return false;
  GameObject* hit = UIHitTestObject(engine_, rect->ScreenRect().center());
  return hit && hit->GetComponentInParent<Selectable>() == wanted;
}

bool DemoPilot::Tap(GameObject& control) {
  if (auto* rect = control.GetComponent<RectTransform>(); rect && Reachable(control)) {
    const Vector2 point = rect->ScreenRect().center();
    {
      EventSystem& ui = EventSystem::Of(engine_);
      ui.PointerDown(point);
      ui.PointerUp(point);
      return true;
    }
  }
  auto* button = control.GetComponent<Button>();
  if (!button) return false;
  Say("(" + control.name() + " is covered; pressed directly)");
  // Not a pointer event, so taped as what it is.
  InputTape::Entry taped(engine_.tape(), [&] { return "press " + PathOf(control); });
  return button->Press();
}

bool DemoPilot::TapWhenShown(const std::string& nameOrPath, double seconds) {
  // Shown and switched on: the HUD's pause button, for one, stays off until the intro is typed.
  GameObject* control = nullptr;
  auto usable = [&] {
    control = engine_.Find(nameOrPath);
    const Selectable* selectable = control ? control->GetComponent<Selectable>() : nullptr;
    return control && (!selectable || selectable->IsInteractable());
  };
  if (!StepUntil(usable, seconds)) {
    Say("gave up waiting for " + nameOrPath);
    return false;
  }
  // One more frame so a control that just appeared has its layout before the tap; an ad that
  // came up over the game is closed first.
  Frame();
  StepUntil([&] { return !ads_.Covered(); }, 60.0);
  // A panel sliding in or a loading screen fading out may still lie over it for a moment.
  StepUntil(
      [&] {
        control = engine_.Find(nameOrPath);
        return !control || Reachable(*control);
      },
      3.0);
  control = engine_.Find(nameOrPath);
  return control && Tap(*control);
}

void DemoPilot::Watch() {
  std::set<int> loaded;
  for (const SceneInfo& scene : engine_.scenes().loadedScenes()) {
    if (!scene.loaded) continue;
    loaded.insert(scene.handle);
    if (scenes_.count(scene.handle)) continue;
    Say("scene " + scene.name + " loaded");
    if (scene.name == "GameOver") Say("outcome: crashed, level " + std::to_string(level_));
  }
  scenes_ = std::move(loaded);
  if (const bool offline = HeldOffline(); offline != offline_) {
    offline_ = offline;
    Say(offline ? "offline: the game waits for the network" : "online again");
  }
  const int coins = Pref(PrefsKeys::kCoins);
  if (coins != coins_) {
    const int change = coins - coins_;
    coins_ = coins;
    Say("coins " + std::string(change > 0 ? "+" : "") + std::to_string(change) + " (" + std::to_string(coins) + ")");
  }
  if (!SceneLoaded("GamePlay")) return;

  WatchDialog("objective", Path("ObjectiveDialog"));
  WatchDialog("pause", Path("PauseDialog"));
  WatchDialog("level complete", Path("LevelComplete"));
  WatchDialog("level failed", Path("LevelFail"));
  WatchDialog("rate us", Path("RateUs"));

  if (auto* arrow = engine_.FindObjectOfType<lookAtPointer>()) {
    if (arrow->target.Get() != arrowTarget_.Get()) {
      const std::string next = arrow->target ? arrow->target->name() : "nothing";
      // Ashore on a farm the arrow points at the farm's steps, which are no checkpoints.
      if (arrowTarget_ && !(farm_ && farm_->Ashore()))
        Say("checkpoint " + arrowTarget_->name() + " passed; next " + next);
      else Say("route: heading for " + next);
      arrowTarget_ = arrow->target;
    }
  }
  GameObject* boat = engine_.FindWithTag("PlayerC");
  auto* fisherman = boat ? boat->GetComponent<FishingManControler>() : nullptr;
  if (fisherman && fisherman->Camera) {
    const bool fishing = fisherman->Camera->activeInHierarchy();
    if (fishing && !fishing_) Say("fishing: the boat stops and the line goes out");
    fishing_ = fishing;
  }
  for (int kind = 0; kind < kFishKinds; ++kind) {
    const int caught = Pref(PrefsKeys::Key(PrefsKeys::kFishPrefix, kind).c_str());
    int& seen = catches_[kind];
    if (caught <= seen) continue;
    std::string fish = "fish " + std::to_string(kind);
    if (fisherman && kind < static_cast<int>(fisherman->fishImages.size()) && fisherman->fishImages[kind]) {
      if (Transform* label = fisherman->fishImages[kind]->transform().Find("Label")) {
        if (auto* text = label->gameObject().GetComponent<Text>()) fish = FishName(text->text);
      }
    }
    Say("catch: " + fish + " (" + std::to_string(caught) + " caught)");
    fishNames_[kind] = fish;
    seen = caught;
  }
}

void DemoPilot::WatchDialog(const char* name, const std::string& path) {
  const bool open = engine_.Find(path) != nullptr;
  bool& was = dialogs_[path];
  if (open == was) return;
  was = open;
  Say(std::string("dialog ") + name + (open ? " opened" : " closed"));
  if (!open) return;
  if (path == Path("ObjectiveDialog")) {
    if (GameObject* text = engine_.Find(Path("ObjectiveDialog/Card/Text"))) {
      if (auto* t = text->GetComponent<Text>()) Say("objective: " + t->text);
    }
  } else if (path == Path("LevelComplete")) {
    Say("outcome: level " + std::to_string(level_) + " complete");
  } else if (path == Path("LevelFail")) {
    Say("outcome: level " + std::to_string(level_) + " failed");
  }
}

bool DemoPilot::ThroughConsentToMainMenu() {
  // A later run in the same session (the soak run's loops) starts at the main menu, which may
  // still be on its way.
  if (!StepUntil([&] { return SceneLoaded("Menu") || SceneLoaded("MainMenu"); }, 20.0)) {
    Say("the menu never came");
    return false;
  }
  if (SceneLoaded("MainMenu")) return true;
  // The consent question is asked only of a profile that has not answered it.
  if (WaitForObject("YesButton", 3.0)) {
    Say("consent: yes");
    if (!TapWhenShown("YesButton", 1.0)) return false;
  }
  if (!WaitForScene("MainMenu", 30.0)) {
    Say("the main menu never came");
    return false;
  }
  if (WaitForObject("NameDialog", 2.0)) {
    // Typed as a player types it: a tap on the field, then the letters.
    if (GameObject* field = engine_.Find("NameField")) {
      Tap(*field);
      EventSystem& ui = EventSystem::Of(engine_);
      if (ui.focusedField()) ui.TextInput("Skipper");
      else if (auto* input = field->GetComponent<InputField>()) input->text = "Skipper";
    }
    Say("name: Skipper");
    if (!TapWhenShown("OkButton", 2.0)) return false;
  }
  return true;
}

bool DemoPilot::ChooseLevel(int level) {
  // Next after some wins starts the following level at once, with no menus in between; after a
  // replay it may start the same level again, which is left through the pause menu.
  if (SceneLoaded("GamePlay")) {
    if (Pref(PrefsKeys::kSelectedLevel) == level) return true;
    Say("level " + std::to_string(Pref(PrefsKeys::kSelectedLevel)) + " started again; back to the menu");
    if (!TapWhenShown(Path("ObjectiveDialog/Card/Play"), 15.0) || !TapWhenShown(Path("Pause"), 20.0) ||
        !TapWhenShown(Path("PauseDialog/Card/Home"), 5.0)) {
      return false;
    }
  }
  if (!WaitForScene("MainMenu", 30.0)) return false;
  if (!storeVideoWatched_) WatchStoreVideo();
  const std::string button = "Level" + std::to_string(level);
  // The sea is the first unless the setting "demo.environment" asks for the second.
  const char* sea = engine_.settings().GetInt("demo.environment", 1) == 2 ? "HarbourCoast" : "TropicalIsland";
  if (!TapWhenShown("Playbtn", 10.0) || !TapWhenShown(sea, 5.0) || !TapWhenShown(button, 5.0)) return false;
  if (!WaitForScene("VehicleSelect", 20.0)) {
    Say(button + " did not open the boat selection");
    return false;
  }
  return ChooseBoat();
}

bool DemoPilot::ChooseBoat() {
  if (!WaitForObject("PlayButton", 10.0) && !WaitForObject("BuyButton", 1.0)) {
    Say("the boat selection shows no play button");
    return false;
  }
  Ref<VehicleSelction> selection(engine_.FindObjectOfType<VehicleSelction>());
  if (!selection) return TapWhenShown("PlayButton", 10.0);
  const int count = static_cast<int>(selection->Vehicles.size());
  boatCount_ = count;
  auto owned = [&](int i) { return Pref(PrefsKeys::Key(PrefsKeys::kVehicleBuyPrefix, i).c_str()) == 1; };
  auto price = [&](int i) { return i < static_cast<int>(selection->prices.size()) ? selection->prices[i] : 0; };
  auto name = [&](int i) {
    const GameObject* boat = selection->Vehicles[i].Get();
    return boat ? boat->name() : "boat " + std::to_string(i);
  };
  // The next boat the coins pay for comes first, then an owned one not sailed yet, then the newest.
  int target = -1;
  bool buy = false;
  for (int i = 0; i < count && target < 0; ++i) {
    if (!owned(i) && price(i) <= Pref(PrefsKeys::kCoins)) target = i, buy = true;
  }
  for (int i = 0; i < count && target < 0; ++i) {
    if (owned(i) && !sailed_.count(i)) target = i;
  }
  for (int i = count - 1; i >= 0 && target < 0; --i) {
    if (owned(i)) target = i;
  }
  if (target < 0) target = 0;
  while (selection && selection->vehicleindex != target) {
    const int before = selection->vehicleindex;
    if (!TapWhenShown(before < target ? "NextButton" : "PreviousButton", 5.0) || !selection ||
        selection->vehicleindex == before) {
      Say("the boat selection did not step to " + name(target));
      return false;
    }
  }
  if (!selection) return false;
  if (buy) {
    Say("boat: buying " + name(target) + " for " + std::to_string(price(target)) + " coins");
    if (!TapWhenShown("BuyButton", 5.0) || !owned(target)) {
      Say("the purchase of " + name(target) + " did not go through");
      return false;
    }
    // What the purchase took is a change of the coins like any other.
    Watch();
  }
  boat_ = name(target);
  sailed_.insert(target);
  Say("boat: " + boat_);
  return TapWhenShown("PlayButton", 10.0);
}

void DemoPilot::WatchStoreVideo() {
  // Tried at up to three visits of the menu: right after consent the store may have no video yet.
  if (++storeTries_ > 3) return;
  const std::string store = "Canvas/StorePanel";
  if (!TapWhenShown("StoreButton", 10.0) || !WaitForObject(store, 5.0)) {
    Say("store: it did not open");
    return;
  }
  Say("store: opened");
  const int rewardsBefore = ads_.rewardsEarned();
  const int coinsBefore = Pref(PrefsKeys::kCoins);
  if (TapWhenShown(store + "/Slot0/WatchButton", 5.0)) {
    StepUntil(
        [&] {
          return ads_.rewardsEarned() > rewardsBefore || engine_.Find(store + "/ErrorPanel") ||
                 engine_.Find("AdNotAvailablePanel");
        },
        60.0);
  }
  if (ads_.rewardsEarned() > rewardsBefore) {
    // The reward reaches the store after the close.
    StepUntil([&] { return Pref(PrefsKeys::kCoins) != coinsBefore || engine_.Find(store + "/Slot0/Watched"); }, 2.0);
    storeVideoWatched_ = true;
    Say("store: one rewarded video watched");
  } else {
    Say("store: no video to watch yet");
    if (engine_.Find(store + "/ErrorPanel")) TapWhenShown(store + "/ErrorPanel/OkButton", 2.0);
    StepUntil([&] { return !engine_.Find("AdNotAvailablePanel"); }, 10.0);
  }
  TapWhenShown(store + "/BackButton", 5.0);
  StepUntil([&] { return !engine_.Find(store); }, 5.0);
}

void DemoPilot::ReleaseHelm() { hands_.Release(); }

Vector3 DemoPilot::CourseTarget(GameObject& boat, GameObject& checkpoint) const {
  const Vector3 here = boat.transform().position();
  Vector3 aim = checkpoint.transform().position();
  float best = (aim - here).magnitude();
  // A coin ring on the way, ahead of the bow and nearer than the checkpoint, is picked up first.
  for (CashToPick* coin : engine_.FindObjectsOfType<CashToPick>()) {
    if (coin->pickedUpFlag) continue;
    const Vector3 at = coin->transform().position();
    const float distance = (at - here).magnitude();
    if (distance < best && std::fabs(HeadingError(boat.transform(), at)) < kCoinDetourDegrees) {
      best = distance;
      aim = at;
    }
  }
  return aim;
}

void DemoPilot::Steer() {
  GameObject* boat = engine_.FindWithTag("PlayerC");
  auto* arrow = engine_.FindObjectOfType<lookAtPointer>();
  Rigidbody* body = boat ? boat->GetComponent<Rigidbody>() : nullptr;
  if (!boat || !body || !arrow || !arrow->target || body->isKinematic) {
    // Fishing, parked, or nothing to steer for: hands off.
    ReleaseHelm();
    stalledFor_ = backingFor_ = 0.0;
    return;
  }
  const float error = HeadingError(boat->transform(), CourseTarget(*boat, *arrow->target));
  float steer = std::clamp(error / kFullHelmDegrees, -1.0f, 1.0f);
  float throttle = std::fabs(error) > kTightTurnDegrees ? 0.35f : 1.0f;

  const double dt = engine_.time().deltaTime;
  const float speed = body->velocity().magnitude();
  if (backingFor_ > 0.0) {
    backingFor_ -= dt;
    throttle = -1.0f;
    steer = -steer;
  } else if (speed < 0.6f) {
    stalledFor_ += dt;
    if (stalledFor_ > kStallSeconds) {
      Say("the boat is stuck; backing off");
      stalledFor_ = 0.0;
      backingFor_ = kBackOffSeconds;
    }
  } else {
    stalledFor_ = 0.0;
  }
  const std::string before = hands_.controls();
  hands_.Drive(throttle, steer);
  if (hands_.controls() != before) Say("controls: the " + hands_.controls());
}

DemoPilot::LevelResult DemoPilot::PlayLevel(int level) {
  level_ = level;
  if (!WaitForScene("GamePlay", 30.0)) {
    Say("the level never loaded");
    return LevelResult::Stuck;
  }
  if (!TapWhenShown(Path("ObjectiveDialog/Card/Play"), 15.0)) return LevelResult::Stuck;

  Gameplayhud* hud = Gameplayhud::Instance();
  auto over = [&] {
    hud = Gameplayhud::Instance();
    return !SceneLoaded("GamePlay") || !hud || engine_.Find(Path("LevelComplete")) || engine_.Find(Path("LevelFail"));
  };
  farm_.emplace(
      engine_, [this](GameObject& control) { return Tap(control); }, [this](const std::string& line) { Say(line); });
  const double end = liveSeconds_ + kLevelSeconds;
  const double offlineEnd = heldSeconds_ + kOfflinePatience;
  const double started = engine_.time().time;
  while (!over() && liveSeconds_ < end && heldSeconds_ < offlineEnd && !engine_.quitRequested() && !takenOver_) {
    // Ashore on a farm the stick is the farm hand's; the boat is tied up.
    if (farm_->Ashore()) {
      ReleaseHelm();
      farm_->Step();
    } else {
      Steer();
    }
    Frame();
  }
  ReleaseHelm();
  gameSeconds_ = engine_.time().time - started;
  if (takenOver_) return LevelResult::Stuck;
  // A lost level's way home takes a loading screen (which the offline screen can hold up): the
  // next try starts once the main menu is there, not from the level still on its way out.
  if (SceneLoaded("GameOver")) {
    if (TapWhenShown("MenuButton", 10.0)) WaitForScene("MainMenu", 30.0);
    return LevelResult::Lost;
  }
  if (engine_.Find(Path("LevelComplete"))) {
    // The rate-us question comes with some wins; it is answered "later".
    if (engine_.Find(Path("RateUs"))) TapWhenShown(Path("RateUs/Card/Later"), 2.0);
    if (!TapWhenShown(Path("LevelComplete/Card/Next"), 10.0)) return LevelResult::Stuck;
    // Next opens the main menu or the next level: wait for whichever comes.
    StepUntil([&] { return SceneLoaded("MainMenu") || engine_.Find(Path("ObjectiveDialog")); }, 30.0);
    return LevelResult::Won;
  }
  if (engine_.Find(Path("LevelFail"))) {
    if (!TapWhenShown(Path("LevelFail/Card/Home"), 10.0)) return LevelResult::Stuck;
    WaitForScene("MainMenu", 30.0);
    return LevelResult::Lost;
  }
  Say("level " + std::to_string(level) + " did not end within " + std::to_string(static_cast<int>(kLevelSeconds)) +
      " s; leaving it");
  return LevelResult::Stuck;
}

int DemoPilot::Run(int firstLevel, int lastLevel) {
  Say("demo: levels " + std::to_string(firstLevel) + " to " + std::to_string(lastLevel));
  coins_ = Pref(PrefsKeys::kCoins);
  for (int kind = 0; kind < kFishKinds; ++kind)
    catches_[kind] = Pref(PrefsKeys::Key(PrefsKeys::kFishPrefix, kind).c_str());
  int rc = ThroughConsentToMainMenu() ? 0 : 1;
  for (int level = firstLevel; rc == 0 && level <= lastLevel; ++level) {
    const int unlocked = Pref(PrefsKeys::kUnlockLevel, 1);
    if (level > unlocked) {
      Say("level " + std::to_string(level) + " is locked (unlocked up to " + std::to_string(unlocked) + ")");
      rc = 1;
      break;
    }
    LevelResult result = LevelResult::Stuck;
    LevelRow row;
    row.level = level;
    const auto wallStart = std::chrono::steady_clock::now();
    const int coinsBefore = Pref(PrefsKeys::kCoins);
    const int catchesBefore = TotalCatches();
    int spent = 0;
    // A lost level is tried once more, as a player would.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int beforeChoice = Pref(PrefsKeys::kCoins);
      if (!ChooseLevel(level)) break;
      // What the menus took (a boat) or paid (the store's video) is not the level's.
      spent += Pref(PrefsKeys::kCoins) - beforeChoice;
      ++row.tries;
      gameSeconds_ = 0.0;
      result = PlayLevel(level);
      row.gameSeconds += gameSeconds_;
      if (result != LevelResult::Lost) break;
    }
    row.boat = boat_;
    row.outcome = takenOver_                    ? "handed over"
                  : result == LevelResult::Won  ? "won"
                  : result == LevelResult::Lost ? "lost"
                                                : "stuck";
    row.catches = TotalCatches() - catchesBefore;
    row.coins = Pref(PrefsKeys::kCoins) - coinsBefore - spent;
    row.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    rows_.push_back(row);
    if (result != LevelResult::Won) rc = 1;
  }
  // After the last level a boat the coins did not reach yet is earned by playing the last level
  // again, as a player saving up for it would.
  for (int extra = 0; rc == 0 && lastLevel == Constant::kLevelCount && extra < kExtraPlays &&
                      static_cast<int>(sailed_.size()) < boatCount_;
       ++extra) {
    Say("playing level " + std::to_string(lastLevel) + " again to save up for the boats not sailed yet");
    LevelRow row;
    row.level = lastLevel;
    const auto wallStart = std::chrono::steady_clock::now();
    const int coinsBefore = Pref(PrefsKeys::kCoins);
    const int catchesBefore = TotalCatches();
    if (!ChooseLevel(lastLevel)) break;
    const int spent = Pref(PrefsKeys::kCoins) - coinsBefore;
    row.tries = 1;
    const LevelResult result = PlayLevel(lastLevel);
    row.boat = boat_;
    row.outcome = result == LevelResult::Won ? "won again" : "lost again";
    row.gameSeconds = gameSeconds_;
    row.catches = TotalCatches() - catchesBefore;
    row.coins = Pref(PrefsKeys::kCoins) - coinsBefore - spent;
    row.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    rows_.push_back(row);
  }
  if (takenOver_) {
    PrintTable();
    return 0;
  }
  WaitForScene("MainMenu", 10.0);
  if (rc == 0 && !storeVideoWatched_ && SceneLoaded("MainMenu")) WatchStoreVideo();
  if (static_cast<int>(sailed_.size()) < boatCount_)
    Say("boats sailed: " + std::to_string(sailed_.size()) + " of " + std::to_string(boatCount_));
  PrintTable();
  std::string catches;
  int total = 0;
  for (const auto& [kind, count] : catches_) {
    if (count == 0) continue;
    total += count;
    const auto name = fishNames_.find(kind);
    catches += (catches.empty() ? "" : ", ") +
               (name != fishNames_.end() ? name->second : "fish " + std::to_string(kind)) + " x" +
               std::to_string(count);
  }
  Say("summary: coins " + std::to_string(Pref(PrefsKeys::kCoins)) + ", unlocked level " +
      std::to_string(Pref(PrefsKeys::kUnlockLevel, 1)) + ", catches " + std::to_string(total) +
      (catches.empty() ? "" : " (" + catches + ")"));
  return rc;
}

}  // namespace tw
