// The shipped settings dialog shows the sound state in effect, on a fresh profile and on a
// returning one, and the music switch acts at once.

#include <gtest/gtest.h>

#include "game/flow/SoundSetting.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "util/PrefsKeys.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct Profile {
  const char* name;
  bool fresh;
  bool muted;    // "vol" 1: the master volume is 0
  bool musicOn;  // "SoundOnOff" 1: the menu's music plays
  float volume;  // "volumevaluefromslider"
};

class SettingsDisplayTest : public ::testing::TestWithParam<Profile> {
 protected:
  static EngineOptions Options() {
    EngineOptions options;
    options.contentDir = TIDEWATER_CONTENT_DIR;
    return options;
  }
  void Open(const Profile& p) {
    if (!p.fresh) {
      engine.prefs().SetInt(PrefsKeys::kVol, p.muted ? 1 : 0);
      engine.prefs().SetInt(PrefsKeys::kSoundOnOff, p.musicOn ? 1 : 0);
      engine.prefs().SetFloat(PrefsKeys::kVolumeValueFromSlider, p.volume);
    }
    engine.scenes().SetBuildList({"MainMenu"});
    ASSERT_TRUE(engine.scenes().LoadSceneNow("MainMenu"));
    for (int i = 0; i < 3; ++i) engine.Frame(kDt);
  }
  GameObject* Settings(const std::string& path) {
    Transform* t = engine.Find("Canvas")->transform().Find("SettingsDialog/" + path);
    return t ? &t->gameObject() : nullptr;
  }
  AudioSource* Music() { return engine.Find("Canvas")->GetComponent<AudioSource>(); }

  Engine engine{Options()};
};

TEST_P(SettingsDisplayTest, SwitchesShowTheStateInEffect) {
  const Profile& p = GetParam();
  Open(p);
  // One of the paired sound buttons, the one for the state in effect.
  EXPECT_EQ(Settings("SoundSwitch/SoundOn")->activeSelf(), !p.muted);
  EXPECT_EQ(Settings("SoundSwitch/SoundOff")->activeSelf(), p.muted);
  EXPECT_FLOAT_EQ(AudioListener::volume(), p.muted ? 0.0f : 1.0f);
  // The music tick and the music itself agree.
  EXPECT_EQ(Settings("MusicButton")->GetComponent<Image>()->sprite, p.musicOn ? "check" : "ring");
  EXPECT_EQ(Music()->isPlaying(), p.musicOn);
  EXPECT_NEAR(Settings("Volume")->GetComponent<Slider>()->normalizedValue(), p.volume, 1e-4);
  EXPECT_NEAR(Music()->volume, p.volume, 1e-4);
}

TEST_P(SettingsDisplayTest, TickingMusicStartsOrStopsItAtOnce) {
  const Profile& p = GetParam();
  Open(p);
  engine.FindObjectOfType<SoundSetting>()->SoundOnOff();
  engine.Frame(kDt);
  EXPECT_EQ(Music()->isPlaying(), !p.musicOn);
  EXPECT_EQ(Settings("MusicButton")->GetComponent<Image>()->sprite, p.musicOn ? "ring" : "check");
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsDisplayTest,
                         ::testing::Values(Profile{"fresh", true, false, false, 0.5f},
                                           Profile{"returningMutedWithMusic", false, true, true, 0.3f},
                                           Profile{"returningLoudWithoutMusic", false, false, false, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
