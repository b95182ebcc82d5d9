/*
 * Connects the sound controls of the settings dialog to the preference store and to the audio
 * sources. Start applies the stored volume and on/off state, then sets up the slider; after that
 * SliderValue and SoundOnOff write each change to the store and pass it on. The two controls are
 * independent: the slider changes the volume of one source, while the button enables or disables
 * the sources on the canvas object.
 */
#include "game/flow/SoundSetting.h"

#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(SoundSetting);

namespace {

// Numbers as the log shows them: "0.5", not "0.500000".
std::string Format(float value) {
  // Default stream output keeps six significant digits and drops trailing zeros, so 1.0 prints as
  // "1".
  std::ostringstream out;
  out << value;
  return out.str();
}

// Used at each read of the volume key, so the log, the source and the slider agree before anything
// is stored.
constexpr float kDefaultVolume = 0.5f;

}  // namespace

void SoundSetting::Reflect(TypeBuilder<SoundSetting>& t) {
  t.Field("SettingDialouge", &SoundSetting::SettingDialouge)
      .Field("volumeslider", &SoundSetting::volumeslider)
      .Field("soundbtn", &SoundSetting::soundbtn)
      .Field("soundon", &SoundSetting::soundon)
      .Field("soundoff", &SoundSetting::soundoff)
      .Field("audiosources", &SoundSetting::audiosources);
  t.Method("SliderValue", &SoundSetting::SliderValue)
      .Method("SoundOnOff", &SoundSetting::SoundOnOff)
      .Method("ShowDialogue", &SoundSetting::ShowDialogue);
}

void SoundSetting::Start() {
  // Sets game time back to normal speed, so a pause or slow motion left by an earlier scene does
  // not carry over.
  Time::SetTimeScale(1.0f);
  PreferenceStore& prefs = engine().prefs();
  Log::Info("Slider playerpref" + Format(prefs.GetFloat(PrefsKeys::kVolumeValueFromSlider, kDefaultVolume)));
  ApplyStoredVolume();
  if (AudioSource* source = audiosources.Get()) Log::Info("Slider vslue" + Format(source->volume));
  // A missing key reads as 0, so sound starts switched off until the button is first pressed.
  bool on = prefs.GetInt(PrefsKeys::kSoundOnOff, 0) != 0;
  SetCanvasSources(on);
  ShowPicture(on ? soundon : soundoff);
  // The slider shows the volume in effect (the scene's position would be a guess), then reports
  // the player's changes here.
  if (Slider* slider = volumeslider.Get()) {
    const float stored = prefs.GetFloat(PrefsKeys::kVolumeValueFromSlider, kDefaultVolume);
    // Maps the stored 0 to 1 fraction onto the slider's range: with limits 0 and 10, 0.5 gives 5.
    // Set without notifying and before the listener is added, so showing the value does not count
    // as a player's change.
    slider->SetValueWithoutNotify(slider->minValue + (slider->maxValue - slider->minValue) * stored);
    // The listener holds a Ref instead of `this`, so a slider that outlives this component finds
    // it gone and does nothing.
    Ref<SoundSetting> self(this);
    slider->AddListener([self](float) {
      if (SoundSetting* s = self.Get()) s->SliderValue();
    });
  }
}

void SoundSetting::ApplyStoredVolume() {
  if (AudioSource* source = audiosources.Get()) {
    source->volume = engine().prefs().GetFloat(PrefsKeys::kVolumeValueFromSlider, kDefaultVolume);
  }
}

void SoundSetting::SliderValue() {
  Slider* slider = volumeslider.Get();
  if (!slider) {
    Log::Error("SoundSetting on " + gameObject().name() + ": no volumeslider set");
    return;
  }
  // The normalised value is stored, so the saved volume does not depend on the slider's limits.
  float value = slider->normalizedValue();
  engine().prefs().SetFloat(PrefsKeys::kVolumeValueFromSlider, value);
  Log::Info(Format(value));
  // Must follow the write above, because ApplyStoredVolume reads the volume back from the store.
  ApplyStoredVolume();
}

void SoundSetting::SoundOnOff() {
  PreferenceStore& prefs = engine().prefs();
  int32_t current = prefs.GetInt(PrefsKeys::kSoundOnOff, 0);
  Log::Info("clic" + std::to_string(current));
  // Any non-zero value counts as on, so a press turns 0 into 1 and everything else into 0.
  bool on = current == 0;
  prefs.SetInt(PrefsKeys::kSoundOnOff, on ? 1 : 0);
  SetCanvasSources(on);
  ShowPicture(on ? soundon : soundoff);
  Log::Info("clic" + std::to_string(prefs.GetInt(PrefsKeys::kSoundOnOff, 0)));
}

void SoundSetting::ShowDialogue() {
  if (GameObject* dialog = SettingDialouge.Get()) dialog->SetActive(true);
}

void SoundSetting::SetCanvasSources(bool enabled) {
  // Looked up by name at each switch, so no reference to the canvas is kept between calls.
  GameObject* canvas = engine().Find("Canvas");
  if (!canvas) {
    // The switch still flips and shows its state; there is just nothing to switch.
    Log::Error("SoundSetting: no object named \"Canvas\"; its audio sources were not switched");
    return;
  }
  for (AudioSource* source : canvas->GetComponents<AudioSource>()) {
    source->SetEnabled(enabled);
    // A source switched back on starts what it plays by itself (the menu music) at once, not at
    // the next launch.
    if (enabled && source->playOnAwake && !source->isPlaying()) source->Play();
  }
}

// A missing button or Image is skipped silently; the sound state has already been applied by then.
void SoundSetting::ShowPicture(const std::string& sprite) {
  Button* button = soundbtn.Get();
  if (!button) return;
  if (Image* image = button->GetComponent<Image>()) image->sprite = sprite;
}

}  // namespace tw
