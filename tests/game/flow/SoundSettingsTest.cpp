/*
 * Checks the sound, device profile and layout components by loading small JSON scenes or building
 * objects directly, running a few frames and reading back the result. Preferences are the link
 * between many of the steps: a component reads them when its scene starts, a switch writes them,
 * and a later launch must follow what was written. Values the tests want in effect at startup are
 * therefore stored before the first frame. Reads with a default of -1 tell a stored 0 from a key
 * that was never written.
 */
#include <gtest/gtest.h>

#include "game/flow/Constant.h"
#include "game/flow/HardCoreSystemSettingsController.h"
#include "game/flow/HeightAndWidthMatcher.h"
#include "game/flow/MusicOn.h"
#include "game/flow/PlayerPrefsHandlerExtensions.h"
#include "game/flow/SettingUIScale.h"
#include "game/flow/SoundController.h"
#include "game/flow/SoundManager.h"
#include "game/flow/SoundSetting.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Application.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Slider.h"
#include "tests/support/SceneJson.h"
#include "tests/support/TempFolder.h"
#include "util/PrefsKeys.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

using test::Obj;
using test::SceneOf;

// --- SoundManager ---

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager's source reference names its own object, so the AudioSource fetched below is the
    // one PlaySound works on.
    Json sound = Obj("SoundManager",
                     Json::array({Json{{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}},
                                  Json{{"type", "SoundManager"}, {"fields", {{"SoundAudioSource", "SoundManager"}}}}}));
    sound["tag"] = "Sound";
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", SceneOf(Json::array({sound}))));
    // One frame lets the components start before the fixture takes pointers to them.
    engine.Frame(kDt);
    manager = engine.FindWithTag("Sound")->GetComponent<SoundManager>();
    source = manager->GetComponent<AudioSource>();
  }
  // Plays `id` and lets the zero-delay routine run.
  void Play(int id) {
    manager->PlaySound(id);
    engine.Frame(kDt);
  }
  Engine engine;
  SoundManager* manager = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(SoundManagerTest, EveryIdPlaysItsClipAtItsVolumeOnTheSharedSource) {
  struct Case {
    int id;
    const char* clip;  // nullptr: nothing plays
    float volume;
  };
  // Id 3 is left out because it stops the sound instead of choosing a clip; the next test covers
  // it. Ids 11 and -1 lie outside the known set and must leave the source alone.
  const Case cases[] = {{0, "click", 1.0f},     {1, "success", 1.0f}, {2, "fail", 1.0f}, {4, "coin", 0.5f},
                        {5, "happy", 1.0f},     {6, "success", 1.0f}, {7, "fail", 1.0f}, {8, "blast", 1.0f},
                        {9, "rod_throw", 1.0f}, {10, "reel", 1.0f},   {11, nullptr, 0},  {-1, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The source is put in a state that matches no expected result: no clip, volume 0.8, looping.
    // A field that PlaySound forgot to set would then show up, for example coin must turn 0.8 into
    // 0.5 and looping into not looping.
    source->Stop();
    source->clip = "";
    source->volume = 0.8f;
    source->loop = true;
    Play(c.id);
    if (!c.clip) {
      EXPECT_EQ(source->clip, "");
      EXPECT_FALSE(source->isPlaying());
      continue;
    }
    EXPECT_EQ(source->clip, c.clip);
    EXPECT_FLOAT_EQ(source->volume, c.volume);
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(SoundManagerTest, IdThreeStopsAndTheSoundFlagSilencesEffectsButNotButtonClips) {
  Play(1);
  ASSERT_TRUE(source->isPlaying());
  Play(3);
  EXPECT_FALSE(source->isPlaying());

  // Status 1 means silent and 0 means audible, the reverse of what a flag named for sound
  // suggests. While it is 1, PlaySound changes neither the clip nor the playing state.
  Constant::SetSoundStatus(1);
  Play(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip, "success");  // untouched since the first play
  manager->btnClickSound();            // a one-shot over the source: the main clip stays
  EXPECT_EQ(source->clip, "success");
  Constant::SetSoundStatus(0);
  Play(2);
  EXPECT_EQ(source->clip, "fail");
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundManagerTest, SurvivesSceneLoadsAndASecondCopyRemovesItself) {
  // The mark keeps this object through the second load below, so the manager pointer can still be
  // used afterwards.
  EXPECT_TRUE(engine.IsMarkedDontDestroyOnLoad(&manager->gameObject()));
  manager->StopMusic();
  manager->StopSound();
  // Stopping stores 1 and starting stores 0, the same sense as the status flag.
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kMusicStatus), 1);
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kSoundStatus), 1);
  manager->StartSound();
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kSoundStatus, -1), 0);

  Json again = Obj("SoundManager", Json::array({Json{{"type", "AudioSource"}}, Json{{"type", "SoundManager"}}}));
  again["tag"] = "Sound";
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", SceneOf(Json::array({again}))));
  // The frames give the second copy time to start, find the first and be removed before the tag is
  // searched.
  for (int i = 0; i < 3; ++i) engine.Frame(kDt);
  std::vector<GameObject*> tagged = engine.FindGameObjectsWithTag("Sound");
  ASSERT_EQ(tagged.size(), 1u);
  EXPECT_EQ(tagged[0], &manager->gameObject());
}

// --- mute switch, across a restart on the real store ---

Json MuteScene() {
  // Child order matters: index 0 is the picture for sound on and index 1 the one for muted, and
  // the tests read them by index. The scene starts with On shown and Off hidden, so a muted launch
  // has to change both.
  Json on = Obj("On", Json::array());
  Json off = Obj("Off", Json::array());
  off["active"] = false;
  return SceneOf(Json::array({Obj("Mute", Json::array({Json{{"type", "SoundController"}}}), Json::array({on, off}))}));
}

TEST(SoundControllerTest, OffButtonMutesAndTheNextLaunchStartsMutedWithChildOneShown) {
  test::TempFolder dir;
  {
    EngineOptions options;
    // Both launches open the store in the same temporary folder. The inner block ends the first
    // engine before the second one opens it, so the muted state can only arrive through the stored
    // preferences.
    options.prefs = OpenPreferenceStore(dir.Path());
    Engine engine(std::move(options));
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("MainMenu", MuteScene()));
    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    engine.FindObjectOfType<SoundController>()->OffButton();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    GameObject* mute = engine.Find("Mute");
    EXPECT_FALSE(mute->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(mute->transform().GetChild(1)->gameObject().activeSelf());
  }
  EngineOptions options;
  options.prefs = OpenPreferenceStore(dir.Path());
  Engine engine(std::move(options));
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("MainMenu", MuteScene()));
  engine.Frame(kDt);
  // A stored 1 means muted, which corresponds to a listener volume of 0.
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kVol), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  GameObject* mute = engine.Find("Mute");
  EXPECT_TRUE(mute->transform().GetChild(1)->gameObject().activeSelf());
  // Start shows the child for the state and hides the other (they lie on top of each other).
  EXPECT_FALSE(mute->transform().GetChild(0)->gameObject().activeSelf());

  engine.FindObjectOfType<SoundController>()->OnButton();
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kVol, -1), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(mute->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(mute->transform().GetChild(1)->gameObject().activeSelf());
}

// --- settings dialog ---

Json SettingsScene(int canvasSources) {
  // Canvas carries as many audio sources as asked for, possibly none; these are what the switch
  // enables and disables. Music holds the separate source that follows the slider. Canvas must
  // stay first in the list, since one test removes it by index 0.
  Json canvasComponents = Json::array();
  for (int i = 0; i < canvasSources; ++i)
    canvasComponents.push_back(Json{{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}});
  return SceneOf(Json::array({Obj("Canvas", canvasComponents),
                              Obj("Music", Json::array({Json{{"type", "AudioSource"},
                                                             {"fields", {{"playOnAwake", false}, {"volume", 1.0}}}}})),
                              Obj("SoundButton", Json::array({Json{{"type", "Image"}}, Json{{"type", "Button"}}})),
                              Obj("Slider", Json::array({Json{{"type", "Slider"}}})),
                              Obj("Settings", Json::array({Json{{"type", "SoundSetting"},
                                                                {"fields",
                                                                 {{"soundbtn", "SoundButton"},
                                                                  {"volumeslider", "Slider"},
                                                                  {"audiosources", "Music"},
                                                                  {"soundon", "check"},
                                                                  {"soundoff", "ring"}}}}}))}));
}

std::vector<std::string> InfoTexts(const LogCapture& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.Lines()) {
    // Searching backwards from position 0 can match only at the start of the text, so this drops
    // the scene-load messages and keeps the other Info lines in the order they were logged.
    if (line.level == LogLevel::Info && line.text.rfind("Scene loaded", 0) != 0) out.push_back(line.text);
  }
  return out;
}

TEST(SoundSettingTest, SoundOnOffTwiceRestoresKeyPictureAndSourcesWithOrWithoutCanvasSources) {
  // With 0 sources the loops over Canvas check nothing, and the case shows that key, picture and
  // log do not depend on there being any.
  for (int sources : {2, 0}) {
    SCOPED_TRACE(sources);
    Engine engine;
    // Time is stopped on purpose before the load, so that the check after the first frame proves
    // the dialog sets it running again.
    Time::SetTimeScale(0.0f);
    LogCapture log;
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("MainMenu", SettingsScene(sources)));
    engine.Frame(kDt);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    auto* setting = engine.FindObjectOfType<SoundSetting>();
    Image* picture = engine.Find("SoundButton")->GetComponent<Image>();
    std::vector<AudioSource*> canvas = engine.Find("Canvas")->GetComponents<AudioSource>();
    // A fresh profile has no stored switch value and counts as off: ring picture, Canvas sources
    // disabled.
    EXPECT_EQ(picture->sprite, "ring");
    for (AudioSource* s : canvas) EXPECT_FALSE(s->enabled());

    setting->SoundOnOff();
    EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kSoundOnOff), 1);
    EXPECT_EQ(picture->sprite, "check");
    for (AudioSource* s : canvas) EXPECT_TRUE(s->enabled());
    setting->SoundOnOff();
    EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kSoundOnOff, -1), 0);
    EXPECT_EQ(picture->sprite, "ring");
    for (AudioSource* s : canvas) EXPECT_FALSE(s->enabled());

    // The first two lines come from startup, where a fresh profile yields a volume of 0.5. After
    // that each press logs the value before and after it: 0 to 1 for the first press, 1 to 0 for
    // the second.
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"Slider playerpref0.5", "Slider vslue0.5", "clic0", "clic1",
                                                        "clic1", "clic0"}));
  }
}

TEST(SoundSettingTest, SliderStoresItsValueAndSetsTheSourceVolume) {
  Engine engine;
  // Stored before the load because the dialog takes its volume at startup. The scene gives Music a
  // volume of 1.0, so reading 0.8 shows that the stored value was applied.
  engine.prefs().SetFloat(PrefsKeys::kVolumeValueFromSlider, 0.8f);
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("MainMenu", SettingsScene(1)));
  engine.Frame(kDt);
  AudioSource* music = engine.Find("Music")->GetComponent<AudioSource>();
  Slider* slider = engine.Find("Slider")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(music->volume, 0.8f);
  EXPECT_FLOAT_EQ(slider->value, 0.8f);  // the slider shows the volume in effect
  // Changing the slider has to reach both the preference and the source without another frame.
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(engine.prefs().GetFloat(PrefsKeys::kVolumeValueFromSlider), 0.25f);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
}

TEST(SoundSettingTest, WithoutCanvasTheSwitchStillFlipsAndTheGapIsLogged) {
  Engine engine;
  Json scene = SettingsScene(0);
  // Index 0 is the Canvas object.
  scene["objects"].erase(0);
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("MainMenu", scene));
  // Capture begins after the load, so the error must come from the component's first frame or from
  // the press.
  LogCapture log;
  engine.Frame(kDt);
  engine.FindObjectOfType<SoundSetting>()->SoundOnOff();
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kSoundOnOff), 1);
  EXPECT_EQ(engine.Find("SoundButton")->GetComponent<Image>()->sprite, "check");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no object named \"Canvas\""));
}

// --- device profile ---

class DeviceProfileTest : public ::testing::Test {
 protected:
  // Loads a scene holding just the controller and runs one frame, which is when it applies its
  // profile. Calling it again on the same engine acts as a second launch with the preferences
  // kept.
  void Launch(Json fields = Json::object()) {
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson(
        "Menu", SceneOf(Json::array({Obj("Services", Json::array({Json{{"type", "HardCoreSystemSettingsController"},
                                                                       {"fields", std::move(fields)}}}))}))));
    engine.Frame(kDt);
  }
  int Key(const char* key) { return engine.prefs().GetInt(key, -1); }
  Engine engine;
};

TEST(DeviceProfileTableTest, TierDecidesKeysFrameRateQualityAndResolution) {
  struct Case {
    int ram;
    RamType tier;
    int post, quality, script, fps;
    int width, height;   // from a 1920 x 1080 display
    int appliedQuality;  // the engine has three levels; higher ones clamp
  };
  // The pairs 2100/2101, 4149/4150 and 8399/8400 pin three tier borders from both sides. The
  // lowest tier scales the display by 0.7: 1920 x 0.7 = 1344 and 1080 x 0.7 = 756. The next two
  // fix the height at 720 and keep the proportions: 1920 x 720 / 1080 = 1280. The rest keep the
  // full size. In the last row quality 3 is stored as it is, but the engine applies 2.
  const Case cases[] = {
      {2048, RamType::_2GB, 0, 0, 0, 30, 1344, 756, 0},   {2100, RamType::_2GB, 0, 0, 0, 30, 1344, 756, 0},
      {2101, RamType::_3GB, 1, 1, 0, 30, 1280, 720, 1},   {3150, RamType::_4GB, 2, 1, 0, 30, 1280, 720, 1},
      {4149, RamType::_4GB, 2, 1, 0, 30, 1280, 720, 1},   {4150, RamType::_6GB, 3, 2, 1, 60, 1920, 1080, 2},
      {6200, RamType::_8GB, 3, 2, 2, 60, 1920, 1080, 2},  {8399, RamType::_8GB, 3, 2, 2, 60, 1920, 1080, 2},
      {8400, RamType::_12GB, 3, 3, 3, 60, 1920, 1080, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ram);
    EXPECT_EQ(HardCoreSystemSettingsController::RamTypeFor(c.ram), c.tier);
    Engine engine;
    ScreenMetrics::Of(engine).SetSize(1920, 1080);
    // A memory size already stored decides the tier, which lets each row choose its own. Like the
    // screen size, it has to be in place before the controller's first frame.
    engine.prefs().SetInt(PrefsKeys::kMobileRam, c.ram);
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson(
        "Menu",
        SceneOf(Json::array({Obj("Services", Json::array({Json{{"type", "HardCoreSystemSettingsController"}}}))}))));
    engine.Frame(kDt);
    EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kPostProcessingSettings, -1), c.post);
    EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kCurrentQualitySettings, -1), c.quality);
    EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kCurrentScriptQualitySettings, -1), c.script);
    EXPECT_EQ(Application::targetFrameRate(), c.fps);
    EXPECT_EQ(Screen::width(), c.width);
    EXPECT_EQ(Screen::height(), c.height);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.appliedQuality);
  }
}

TEST_F(DeviceProfileTest, SecondLaunchKeepsChangedQualityAndScalesFromTheNativeSize) {
  ScreenMetrics::Of(engine).SetSize(1920, 1080);
  Launch();
  EXPECT_EQ(Key(PrefsKeys::kMobileRam), 2048);  // captured from the platform's graphics memory
  EXPECT_EQ(Screen::width(), 1344);
  // The 2 GB tier would give quality 0, so a 2 after the next launch shows that the stored choice
  // was not overwritten.
  PlayerPrefsHandlerExtensions::SetCurrentQualitySettings(2);

  // The next launch sees the already reduced display.
  engine.scenes().LoadSceneFromJson("Other", SceneOf(Json::array()));
  engine.Frame(kDt);
  Launch();
  EXPECT_EQ(Key(PrefsKeys::kCurrentQualitySettings), 2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  // 1344 is again 0.7 of the stored native 1920. Scaling the already reduced width would give
  // about 941 and shrink the picture further with each launch.
  EXPECT_EQ(Screen::width(), 1344);
  EXPECT_EQ(Screen::height(), 756);
  EXPECT_EQ(Key(PrefsKeys::kWidth), 1920);
}

TEST_F(DeviceProfileTest, OffWhenNotRunOnStartAndUnusableStoredSizeLeavesTheScreen) {
  ScreenMetrics::Of(engine).SetSize(1600, 900);
  // With the start switch off the controller must neither record the memory size nor touch the
  // screen.
  Launch(Json{{"doRunOnStart", false}});
  EXPECT_FALSE(engine.prefs().HasKey(PrefsKeys::kMobileRam));
  EXPECT_EQ(Screen::width(), 1600);

  engine.prefs().SetInt(PrefsKeys::kIsResSetted, 1);
  engine.prefs().SetInt(PrefsKeys::kWidth, 1920);
  // A height of 0 marked as already stored is unusable for both calls: a factor of 0.7 would ask
  // for a 1344 x 0 screen, and fitting to 720 needs a proportion that 1920 to 0 cannot give. Each
  // must leave the screen at 1600 x 900.
  engine.prefs().SetInt(PrefsKeys::kHeight, 0);
  LogCapture log;
  HardCoreSystemSettingsController::SetResolutionToCustom(0.7f);
  HardCoreSystemSettingsController::SetResolutionWRT_Height(720.0f);
  EXPECT_EQ(Screen::width(), 1600);
  EXPECT_EQ(Screen::height(), 900);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not usable"));
}

// --- layout helpers and area music ---

TEST(SettingUIScaleTest, NudgeFollowsTheCornerTableAndStopsOnAnEqualAxis) {
  struct Case {
    ScaleType type;
    Vector2 p;
    float delta;
  };
  const Vector2 r{0, 0};
  // BottomLeft grows only when the point is greater than the reference on both axes, TopRight only
  // when it is less on both; other unequal combinations shrink. An equal value on either axis
  // gives 0, which is how the fitting comes to rest.
  const Case cases[] = {{ScaleType::BottomLeft, {1, 1}, 0.01f},   {ScaleType::BottomLeft, {1, -1}, -0.01f},
                        {ScaleType::BottomLeft, {-1, 1}, -0.01f}, {ScaleType::BottomLeft, {-1, -1}, -0.01f},
                        {ScaleType::TopRight, {1, 1}, -0.01f},    {ScaleType::TopRight, {1, -1}, -0.01f},
                        {ScaleType::TopRight, {-1, 1}, -0.01f},   {ScaleType::TopRight, {-1, -1}, 0.01f},
                        {ScaleType::BottomLeft, {0, 1}, 0.0f},    {ScaleType::TopRight, {-1, 0}, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SettingUIScale::Nudge(c.type, c.p, r), c.delta);

  Engine engine;
  GameObject* target = engine.CreateGameObject("Target");
  GameObject* reference = engine.CreateGameObject("Reference");
  GameObject* self = engine.CreateGameObject("Self");
  // The point (5, 5) is greater than the reference at the origin on both axes, so the scale grows
  // by 0.01 a frame: ten frames take it from 1 to 1.1. The z axis is scaled along with x.
  self->transform().SetPosition({5, 5, 0});
  auto* scale = self->AddComponent<SettingUIScale>();
  scale->_enabled = true;
  scale->objectToScale = Ref<GameObject>(target);
  scale->referenceObjectTransform = Ref<GameObject>(reference);
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_NEAR(target->transform().localScale().x, 1.1f, 1e-4f);
  EXPECT_NEAR(target->transform().localScale().z, 1.1f, 1e-4f);
}

TEST(HeightAndWidthMatcherTest, ImageBecomesAsWideAsItsParentIsHighOnce) {
  Engine engine;
  // The picture starts 50 wide and 80 high in a frame 400 wide and 300 high. Its width takes the
  // frame's height, 300, while its own height stays 80.
  Json image = Obj("Picture", Json::array({Json{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {50, 80}}}}},
                                           Json{{"type", "Image"}}, Json{{"type", "HeightAndWidthMatcher"}}}));
  Json parent = Obj("Frame", Json::array({Json{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {400, 300}}}}}}),
                    Json::array({image}));
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson(
      "Menu", SceneOf(Json::array({Obj("Canvas", Json::array({Json{{"type", "Canvas"}}}), Json::array({parent}))}))));
  engine.Frame(kDt);
  GameObject* picture = engine.Find("Canvas/Frame/Picture");
  EXPECT_TRUE(picture->GetComponent<Image>()->preserveAspect);
  EXPECT_EQ(picture->GetComponent<RectTransform>()->rectSize(), Vector2(300, 80));
  EXPECT_TRUE(picture->GetComponent<HeightAndWidthMatcher>()->isSetted);
  // The match is made once: with isSetted true, a frame now 500 high no longer changes the
  // picture's width.
  engine.Find("Canvas/Frame")->GetComponent<RectTransform>()->sizeDelta = {400, 500};
  engine.Frame(kDt);
  EXPECT_EQ(picture->GetComponent<RectTransform>()->rectSize(), Vector2(300, 80));
}

TEST(MusicOnTest, OnlyThePlayersVehicleSwitchesTheMusicObject) {
  Engine engine;
  GameObject* music = engine.CreateGameObject("Music");
  music->AddComponent<AudioSource>();
  // The music object starts inactive, so the switch is seen through activeSelf and not through
  // playback.
  music->SetActive(false);
  auto* area = engine.CreateGameObject("Area")->AddComponent<MusicOn>();
  area->music = Ref<AudioSource>(music->GetComponent<AudioSource>());
  GameObject* boat = engine.CreateGameObject("Boat");
  boat->SetTag("PlayerC");
  GameObject* other = engine.CreateGameObject("Buoy");
  auto* boatCollider = boat->AddComponent<BoxCollider>();
  auto* otherCollider = other->AddComponent<BoxCollider>();

  // The handlers are called directly, without physics steps. Only the collider's tag differs
  // between the two objects, so the buoy must neither start the music nor, by leaving, stop it
  // while the boat is inside.
  area->OnTriggerEnter(*otherCollider);
  EXPECT_FALSE(music->activeSelf());
  area->OnTriggerEnter(*boatCollider);
  EXPECT_TRUE(music->activeSelf());
  area->OnTriggerExit(*otherCollider);
  EXPECT_TRUE(music->activeSelf());
  area->OnTriggerExit(*boatCollider);
  EXPECT_FALSE(music->activeSelf());
}

}  // namespace
}  // namespace tw
