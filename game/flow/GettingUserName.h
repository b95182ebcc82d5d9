#pragma once
// The first-run name prompt and the greeting of the title menu: shows "Helo " and the stored name,
// stores the name entered in the dialog. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class InputField;
class Text;

class GettingUserName : public Component {
 public:
  // Greeting prefix, as the menu shows it.
  static constexpr const char* kGreeting = "Helo ";

  Ref<InputField> inputusername;      // where the player types the name
  Ref<Text> txtusername;              // the greeting text
  Ref<GameObject> Dialaogeuseername;  // the name dialog
  Ref<GameObject> Dialaogemainmenue;  // the title menu dialog
  Ref<GameObject> panalusername;      // the panel that shows the greeting

  static void Reflect(TypeBuilder<GettingUserName>& t);

  void Start() override;

  // Takes the typed name: greets with it, stores it as "UserName", then hides the dialog.
  void GettingSettingUsername();
  // Title menu and greeting on.
  void HiddinngDialouge();
  // Name dialog on, greeting off.
  void ShowingDialouge();
};

}  // namespace tw
