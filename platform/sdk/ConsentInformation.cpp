/*
 * Simulates the consent service with a status, one form and a queue of delayed actions. Update
 * works out a status from the region setting or the debug geography and applies it later. ShowForm
 * stores the dismissal callback, whose presence marks the form as on screen, and AnswerForm takes
 * it back out. Completions go through Later and are run by BeginFrame, so callers get their
 * callback at a frame start.
 */
#include "platform/sdk/ConsentInformation.h"

#include "platform/log/Log.h"
#include "platform/sdk/SdkScreens.h"

namespace tw {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

std::optional<ConsentStatus> ParseConsentStatus(const std::string& text) {
  if (text == "unknown" || text == "Unknown") return ConsentStatus::Unknown;
  if (text == "required" || text == "Required") return ConsentStatus::Required;
  if (text == "not_required" || text == "NotRequired") return ConsentStatus::NotRequired;
  if (text == "obtained" || text == "Obtained") return ConsentStatus::Obtained;
  return std::nullopt;
}

ConsentInformation::ConsentInformation(Engine& engine) : engine_(engine) {
  const std::string setting = engine_.settings().GetString("consent.status", "not_required");
  if (auto parsed = ParseConsentStatus(setting)) {
    regionStatus_ = *parsed;
  } else {
    Log::Warning("consent.status: unknown value '" + setting + "', taken as not_required");
  }
  // An answer from an earlier run is what the SDK remembers before its first update.
  if (regionStatus_ == ConsentStatus::Obtained) status_ = ConsentStatus::Obtained;
  engine_.AddSystem(this);
  SdkScreens::Start(engine_);
}

ConsentInformation::~ConsentInformation() { engine_.RemoveSystem(this); }

void ConsentInformation::Update(const ConsentRequestParameters& parameters, Callback onDone) {
  ++updateCount_;
  ConsentStatus found = regionStatus_;
  // A debug geography overrides the region status, even Unknown, so such an update succeeds.
  if (parameters.debugGeography == ConsentDebugGeography::Eea) found = ConsentStatus::Required;
  if (parameters.debugGeography == ConsentDebugGeography::NotEea) found = ConsentStatus::NotRequired;
  Later([this, found, onDone = std::move(onDone)] {
    std::optional<ConsentFormError> error;
    if (found == ConsentStatus::Unknown) {
      // The status stays what it was, as on a phone that cannot reach the consent service.
      error = ConsentFormError{ConsentFormErrorCode::InternetError, "consent information could not be determined"};
    } else if (status_ != ConsentStatus::Obtained || found == ConsentStatus::NotRequired) {
      // An answer given in this run stands where consent is asked for at all.
      status_ = found;
      // Reached only when the status is replaced. An Obtained status that meets Required keeps
      // both itself and the earlier form flag.
      formAvailable_ = found == ConsentStatus::Required || found == ConsentStatus::Obtained;
    }
    if (onDone) onDone(error);
  });
}

// Queued actions and a form on screen are left alone, so an update already under way can still set
// the status afterwards.
void ConsentInformation::Reset() {
  status_ = ConsentStatus::Unknown;
  formAvailable_ = false;
  lastAnswer_.reset();
}

bool ConsentInformation::AnswerForm(bool consent) {
  if (!formCallback_) return false;
  Callback onDismissed = std::move(formCallback_);
  // Moving leaves a std::function in an unspecified state, so the explicit null is what ends
  // formShowing() and makes a second answer return false.
  formCallback_ = nullptr;
  status_ = ConsentStatus::Obtained;
  lastAnswer_ = consent;
  Log::Info(std::string("Consent form answered: ") + (consent ? "consent given" : "consent refused"));
  Later([onDismissed = std::move(onDismissed)] {
    if (onDismissed) onDismissed(std::nullopt);
  });
  return true;
}

bool ConsentInformation::ShowForm(Callback onDismissed) {
  if (formCallback_) return false;
  // Kept non-empty while showing: formShowing() reads the callback.
  formCallback_ = onDismissed ? std::move(onDismissed) : Callback([](const std::optional<ConsentFormError>&) {});
  ++formsShown_;
  Log::Info("Consent form showing");
  return true;
}

void ConsentInformation::Later(std::function<void()> action) {
  // The due time is fixed here: queued at 2.0 with latency 0.1, an action waits for the first
  // frame at 2.1 or later, even if the latency changes meanwhile.
  pending_.push_back({Now() + latency_, std::move(action)});
}

void ConsentInformation::BeginFrame() {
  if (pending_.empty()) return;
  const double now = Now();
  // Due actions leave pending_ before any of them runs, since a callback may call Later and a
  // growing vector would invalidate the iterators.
  std::vector<std::function<void()>> due;
  // In the order queued; what a callback queues waits for the next frame.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(it->action));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("Consent: a callback failed: ") + e.what());
    }
  }
}

}  // namespace tw
