#include "util/AutoType.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/UiTween.h"

namespace tw {

TW_REGISTER_COMPONENT(AutoType);

namespace {

// Byte length of the UTF-8 sequence starting with `lead`, so letters are typed whole.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// An active object of that name first, else a switched-off one: the controls are often kept off
// in the scene until the intro is over.
GameObject* FindControl(Engine& engine, const char* name) {
  if (GameObject* active = engine.Find(name)) return active;
  for (GameObject* g : engine.AllObjects()) {
    if (g->IsAlive() && g->name() == name) return g;
  }
  Log::Error(std::string("AutoType: control \"") + name + "\" not found in the loaded scenes; left off");
  return nullptr;
}

}  // namespace

void AutoType::Reflect(TypeBuilder<AutoType>& t) {
  t.Field("sound", &AutoType::sound).Field("message", &AutoType::message);
}

void AutoType::Start() {
  if (Text* text = GetComponent<Text>()) {
    message = text->text;
    text->text.clear();
  } else {
    Log::Error("AutoType: no Text on \"" + gameObject().name() + "\"; nothing to type");
  }
  if (Transform* parent = transform().parent()) {
    UiTween::Of(engine()).MoveLocal(parent->gameObject(), Vector3(0.0f, -70.0f, 0.0f), kPanelDropSeconds,
                                    EaseType::EaseOutBounce);
  }
  StartCoroutine(TypeText(), "TypeText");
}

Routine AutoType::TypeText() {
  co_await WaitForSeconds(kTypingDelay);
  for (size_t i = 0; i < message.size();) {
    const size_t length = std::min(Utf8Length(static_cast<unsigned char>(message[i])), message.size() - i);
    // Looked up each letter: the text or the source may be removed while typing.
    if (Text* text = GetComponent<Text>()) text->text += message.substr(i, length);
    i += length;
    if (!sound.empty()) {
      if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(sound);
    }
    for (int f = 0; f < kFramesPerLetter; ++f) co_await NextFrame();
  }
  EnableControls();
}

void AutoType::EnableControls() {
  for (const char* name : {"Up", "Down"}) {
    if (GameObject* g = FindControl(engine(), name)) g->SetActive(true);
  }
  for (const char* name : {"Joystick", "MobileJoystick"}) {
    GameObject* g = FindControl(engine(), name);
    if (Image* image = g ? g->GetComponent<Image>() : nullptr) image->SetEnabled(true);
    else if (g) Log::Error(std::string("AutoType: control \"") + name + "\" has no Image");
  }
  if (GameObject* g = FindControl(engine(), "MiniMapCircle")) g->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
  for (const char* name : {"Pause", "Help"}) {
    GameObject* g = FindControl(engine(), name);
    if (Button* button = g ? g->GetComponent<Button>() : nullptr) button->SetEnabled(true);
    else if (g) Log::Error(std::string("AutoType: control \"") + name + "\" has no Button");
  }
}

}  // namespace tw
