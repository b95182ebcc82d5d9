#pragma once
// The consent SDK's consent form: loaded once an update has made one available, then shown until
// the player answers it (ConsentInformation::AnswerForm). Callbacks run on the main thread at a
// frame start, never inside the call. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "platform/runtime/Engine.h"
#include "platform/sdk/ConsentInformation.h"

namespace tw {

class ConsentForm {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<ConsentForm> form, const std::optional<ConsentFormError>& error)>;
  using Callback = ConsentInformation::Callback;

  // Loads the form; an InvalidOperation error when no form is available.
  static void Load(Engine& engine, LoadCallback onLoaded);
  // Loads and shows the form when the status is Required; `onDone` runs once it is answered, or
  // at once (no error) when no form is required.
  static void LoadAndShowConsentFormIfRequired(Engine& engine, Callback onDone);

  // Shows the form; `onDismissed` runs once the player has answered. A form can be shown once;
  // a second show, or one while another form is up, fails with InvalidOperation.
  void Show(Callback onDismissed);

  explicit ConsentForm(Engine& engine) : engine_(engine) {}

 private:
  Engine& engine_;
  bool used_ = false;
};

}  // namespace tw
