/*
 * Puts the player's stored name behind a fixed greeting and takes a new name from an input field.
 * Start reads the name from the preferences; GettingSettingUsername writes it and then calls
 * HiddinngDialouge, which turns the menu and the greeting panel on. Every reference is tested
 * before use, so a scene may leave some unset.
 */
#include "game/flow/GettingUserName.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(GettingUserName);

void GettingUserName::Reflect(TypeBuilder<GettingUserName>& t) {
  t.Field("inputusername", &GettingUserName::inputusername)
      .Field("txtusername", &GettingUserName::txtusername)
      .Field("Dialaogeuseername", &GettingUserName::Dialaogeuseername)
      .Field("Dialaogemainmenue", &GettingUserName::Dialaogemainmenue)
      .Field("panalusername", &GettingUserName::panalusername);
  t.Method("GettingSettingUsername", &GettingUserName::GettingSettingUsername)
      .Method("HiddinngDialouge", &GettingUserName::HiddinngDialouge)
      .Method("ShowingDialouge", &GettingUserName::ShowingDialouge);
}

void GettingUserName::Start() {
  // With no name stored yet the greeting is the prefix alone.
  if (Text* greeting = txtusername.Get()) {
    greeting->text = std::string(kGreeting) + engine().prefs().GetString(PrefsKeys::kUserName, "");
  }
}

void GettingUserName::GettingSettingUsername() {
  // The name is taken as typed: an empty one is stored as an empty string.
  std::string name = inputusername ? inputusername.Get()->text : std::string();
  // A missing field does not end the method: the empty name still replaces the stored one and the
  // menu still comes up.
  if (!inputusername) Log::Error("GettingUserName: no input field set; storing an empty name");
  if (Text* greeting = txtusername.Get()) greeting->text = std::string(kGreeting) + name;
  Log::Info("user enter" + name);
  engine().prefs().SetString(PrefsKeys::kUserName, name);
  HiddinngDialouge();
}

void GettingUserName::HiddinngDialouge() {
  if (GameObject* menu = Dialaogemainmenue.Get()) menu->SetActive(true);
  if (GameObject* panel = panalusername.Get()) panel->SetActive(true);
}

void GettingUserName::ShowingDialouge() {
  Log::Info("Showing user name dialouge");
  if (GameObject* dialog = Dialaogeuseername.Get()) dialog->SetActive(true);
  if (GameObject* panel = panalusername.Get()) panel->SetActive(false);
}

}  // namespace tw
