/*
 * Loads and shows the consent form on top of ConsentInformation, which owns the status, the
 * dismissal callback and the delayed queue. The form itself remembers only its engine and whether
 * it was used.
 */
#include "platform/sdk/ConsentForm.h"

namespace tw {

void ConsentForm::Load(Engine& engine, LoadCallback onLoaded) {
  ConsentInformation& info = ConsentInformation::Of(engine);
  info.Later([&engine, &info, onLoaded = std::move(onLoaded)] {
    if (!onLoaded) return;
    // Checked when the delayed action runs, so a Reset during the latency still makes the load
    // fail.
    if (!info.IsConsentFormAvailable()) {
      onLoaded(nullptr, ConsentFormError{ConsentFormErrorCode::InvalidOperation, "no consent form is available"});
      return;
    }
    onLoaded(std::make_shared<ConsentForm>(engine), std::nullopt);
  });
}

void ConsentForm::LoadAndShowConsentFormIfRequired(Engine& engine, Callback onDone) {
  ConsentInformation& info = ConsentInformation::Of(engine);
  if (info.status() != ConsentStatus::Required) {
    info.Later([onDone = std::move(onDone)] {
      if (onDone) onDone(std::nullopt);
    });
    return;
  }
  Load(engine,
       [onDone = std::move(onDone)](std::shared_ptr<ConsentForm> form, const std::optional<ConsentFormError>& error) {
         if (error || !form) {
           if (onDone) onDone(error);
           return;
         }
         form->Show(onDone);
       });
}

void ConsentForm::Show(Callback onDismissed) {
  ConsentInformation& info = ConsentInformation::Of(engine_);
  // A used form does not reach ShowForm. ShowForm gets a copy, so the callback is still here to
  // report a refusal.
  if (used_ || !info.ShowForm(onDismissed)) {
    info.Later([onDismissed = std::move(onDismissed)] {
      if (onDismissed)
        onDismissed(ConsentFormError{ConsentFormErrorCode::InvalidOperation, "the consent form cannot be shown now"});
    });
    return;
  }
  // Set only on success, so a refused form can be tried again.
  used_ = true;
}

}  // namespace tw
