#pragma once
// The game as a child process, driven as a player would: find by name, press, wait for scenes.

#include <string>

#include "tests/app/GameProcess.h"

namespace tw::test {

class MenuPlayer : public GameProcess {
 public:
  using GameProcess::GameProcess;

  // Id of the first active object of that name, or 0.
  uint64_t Find(const std::string& name) {
    Json a = Send({{"cmd", "find"}, {"name", name}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0]["id"].get<uint64_t>() : 0;
  }
  // Steps frames until an active object of that name exists (at most `seconds` of 1/60 s frames),
  // closing full-screen ads that come up meanwhile.
  uint64_t WaitFor(const std::string& name, double seconds = 10.0) {
    for (int f = 0; f < static_cast<int>(seconds * 60); f += 6) {
      if (uint64_t id = Find(name)) return id;
      CloseShownAd();
      Send({{"cmd", "step"}, {"frames", 6}});
    }
    return Find(name);
  }
  // Presses the button on the active object of that name; the answer's ok.
  bool Click(const std::string& name) {
    uint64_t id = WaitFor(name);
    if (!id) return false;
    Json a = Send({{"cmd", "click"}, {"object", id}});
    EXPECT_TRUE(a["ok"]) << name << ": " << a.dump();
    return a["ok"] == true;
  }
  std::string ActiveScene() { return Send({{"cmd", "scenes"}})["result"]["active"].get<std::string>(); }
  // Whether `scene` is loaded (the active scene or one added to it).
  bool SceneLoaded(const std::string& scene) {
    const Json answer = Send({{"cmd", "scenes"}});
    for (const Json& name : answer["result"]["loaded"]) {
      if (name == scene) return true;
    }
    return false;
  }
  // Advances until `scene` is loaded (at most `seconds`), closing full-screen ads that come up
  // meanwhile (they stop the game's time, and the loading screen's with it).
  bool WaitForScene(const std::string& scene, double seconds = 15.0) {
    for (double t = 0; t < seconds; t += 0.5) {
      if (SceneLoaded(scene)) return true;
      CloseShownAd();
      Send({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    return SceneLoaded(scene);
  }
  Json Pref(const std::string& key) { return Send({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}})["result"]; }
  std::string TextOf(uint64_t id) {
    Json a = Send({{"cmd", "text"}, {"object", id}});
    return a["ok"] == true ? a["result"].get<std::string>() : "";
  }
};

}  // namespace tw::test
