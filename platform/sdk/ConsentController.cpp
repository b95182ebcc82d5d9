/*
 * Chains the consent update and the consent form into one completion that reports plain error
 * text. A failed update ends the flow before any form is loaded.
 */
#include "platform/sdk/ConsentController.h"

#include "platform/sdk/ConsentForm.h"
#include "platform/sdk/ConsentInformation.h"

namespace tw {

void ConsentController::GatherConsent(Engine& engine, Callback onComplete, ConsentRequestParameters parameters) {
  ConsentInformation::Of(engine).Update(
      parameters, [&engine, onComplete = std::move(onComplete)](const std::optional<ConsentFormError>& error) {
        if (error) {
          if (onComplete) onComplete(error->message);
          return;
        }
        // Called only from the update's completion, because the form decision reads the status
        // that the update has just written.
        ConsentForm::LoadAndShowConsentFormIfRequired(
            engine, [onComplete](const std::optional<ConsentFormError>& formError) {
              if (!onComplete) return;
              onComplete(formError ? std::optional<std::string>(formError->message) : std::nullopt);
            });
      });
}

}  // namespace tw
