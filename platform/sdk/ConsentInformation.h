#pragma once
// The consent SDK (the user-messaging SDK that comes with AdMob) as this build simulates it: the
// player's consent status, the update that finds out whether a consent form is required, and the
// state of the one consent form (ConsentForm loads and shows it). The ad adapters and the timed
// helpers read the status; an ad may be requested once it is obtained or not required.
//
// Simulation: the region status is what an update finds for a player who has not answered —
// Required (a form must be shown), NotRequired, Obtained (answered in an earlier run) or Unknown
// (the update fails). It starts from the setting "consent.status" ("required", "not_required",
// "obtained" or "unknown"; default "not_required") and changes at run time. A form on screen is
// drawn by the UI side, which (or the automation) answers it with AnswerForm; the answer makes
// the status Obtained. Updates, form loads and answers complete after `latency` seconds of the
// engine's real time, at a frame start, never inside the call. One per engine; main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/sdk/ConsentFormError.h"
#include "platform/sdk/ConsentRequestParameters.h"

namespace tw {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// "Unknown", "Required", "NotRequired", "Obtained".
const char* ConsentStatusName(ConsentStatus status);
// A setting's text ("required", "not_required", "obtained", "unknown") or a value's name; none otherwise.
std::optional<ConsentStatus> ParseConsentStatus(const std::string& text);

class ConsentInformation final : public EngineService, public EngineSystem {
 public:
  // Completion of an update or a form; no error on success.
  using Callback = std::function<void(const std::optional<ConsentFormError>& error)>;

  explicit ConsentInformation(Engine& engine);
  ~ConsentInformation() override;
  ConsentInformation(const ConsentInformation&) = delete;
  ConsentInformation& operator=(const ConsentInformation&) = delete;

  static ConsentInformation& Of(Engine& engine) { return engine.GetService<ConsentInformation>(); }

  // --- the SDK ---
  ConsentStatus status() const { return status_; }
  // Obtained or not required: ads may be requested.
  bool CanRequestAds() const { return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired; }
  bool IsSettled() const { return CanRequestAds(); }
  // An update has found a form to show (consent required, or obtained and open to change).
  bool IsConsentFormAvailable() const { return formAvailable_; }
  // Finds out the player's status; `onDone` runs with an error when the region is Unknown.
  void Update(const ConsentRequestParameters& parameters, Callback onDone);
  // Forgets the status and the answer, as after a reinstall.
  void Reset();

  // --- simulation ---
  // Sets the status at once (tests and the automation); it holds until the next update.
  void SetStatus(ConsentStatus status) { status_ = status; }
  void SetRegionStatus(ConsentStatus status) { regionStatus_ = status; }
  ConsentStatus regionStatus() const { return regionStatus_; }
  // Seconds an update, a form load and an answer take; 0 completes them at the next frame start.
  void SetLatency(double seconds) { latency_ = seconds < 0 ? 0 : seconds; }
  double latency() const { return latency_; }
  // A consent form is on screen, waiting for the player.
  bool formShowing() const { return formCallback_ != nullptr; }
  // Answers the form on screen (consent given or refused): the status becomes Obtained and the
  // form's callback runs after the latency. False when no form is showing.
  bool AnswerForm(bool consent);
  // The last answer given, none before one.
  std::optional<bool> lastAnswer() const { return lastAnswer_; }
  int updateCount() const { return updateCount_; }
  int formsShown() const { return formsShown_; }

  // Frame start: completes what is due.
  void BeginFrame() override;

 private:
  friend class ConsentForm;

  // Runs `action` at the first frame start at least `latency_` from now.
  void Later(std::function<void()> action);
  // Puts the form on screen; `onDismissed` runs once it is answered. False when one already is.
  bool ShowForm(Callback onDismissed);
  double Now() const { return engine_.time().realtimeSinceStartup; }

  struct Pending {
    double due;
    std::function<void()> action;
  };

  Engine& engine_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  ConsentStatus regionStatus_ = ConsentStatus::NotRequired;
  bool formAvailable_ = false;
  double latency_ = 0.1;
  Callback formCallback_;  // set while a form is on screen
  std::optional<bool> lastAnswer_;
  std::vector<Pending> pending_;
  int updateCount_ = 0;
  int formsShown_ = 0;
};

}  // namespace tw
