#pragma once
// The settings dialog's sound controls: the button switches the audio sources on the object named
// "Canvas" ("SoundOnOff"), the slider sets one source's volume ("volumevaluefromslider"). Main thread.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class AudioSource;
class Button;
class Slider;

class SoundSetting : public Component {
 public:
  Ref<GameObject> SettingDialouge;  // the dialog ShowDialogue() opens
  Ref<Slider> volumeslider;         // its changes call SliderValue()
  Ref<Button> soundbtn;             // its Image shows soundon / soundoff
  std::string soundon = "check";    // sprite shown while the "Canvas" sources play
  std::string soundoff = "ring";    // sprite shown while they are off
  Ref<AudioSource> audiosources;    // the source whose volume the slider sets

  static void Reflect(TypeBuilder<SoundSetting>& t);

  void Start() override;

  // The slider moved: store its normalised value and apply it.
  void SliderValue();
  // Flips "SoundOnOff" and the "Canvas" sources with it.
  void SoundOnOff();
  // Opens the settings dialog.
  void ShowDialogue();

 private:
  // Enables or disables every audio source on "Canvas" (logged when there is no such object).
  void SetCanvasSources(bool enabled);
  void ShowPicture(const std::string& sprite);
  void ApplyStoredVolume();
};

}  // namespace tw
