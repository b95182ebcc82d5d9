/*
 * Drives the consent flow at two levels: the controller's single gathering call, and the form and
 * information objects beneath it. The region's status comes from the consent.status setting or
 * SetRegionStatus, an update brings it in, and a form is then shown and answered where the region
 * requires one. Callbacks arrive in later frames, so the tests must run frames between a request
 * and the check of its result.
 */
#include "platform/sdk/ConsentController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdk/ConsentForm.h"
#include "platform/sdk/ConsentInformation.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Adds up fixed steps until `seconds` is reached, so rounding in the sum can cost one frame more.
void RunFor(Engine& engine, double seconds) {
  for (double t = 0; t < seconds; t += kDt) engine.Frame(kDt);
}

TEST(ConsentTest, GatheringConsentFollowsTheRegionsStatus) {
  struct Case {
    const char* setting;
    ConsentStatus before;  // before the first update
    bool form;             // a form must be answered
    bool error;            // the update fails
    ConsentStatus after;
    bool canRequestAds;
  };
  // The "obtained" row is the only one whose status is known before an update, and the "unknown"
  // row is the one whose update fails. That failure leaves ads blocked.
  const Case cases[] = {
      {"required", ConsentStatus::Unknown, true, false, ConsentStatus::Obtained, true},
      {"not_required", ConsentStatus::Unknown, false, false, ConsentStatus::NotRequired, true},
      {"obtained", ConsentStatus::Obtained, false, false, ConsentStatus::Obtained, true},
      {"unknown", ConsentStatus::Unknown, false, true, ConsentStatus::Unknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Engine engine;
    engine.settings().Set("consent.status", c.setting);
    ConsentInformation& consent = ConsentInformation::Of(engine);
    EXPECT_EQ(consent.status(), c.before);

    bool done = false;
    std::optional<std::string> error;
    ConsentController::GatherConsent(engine, [&](const std::optional<std::string>& e) {
      done = true;
      error = e;
    });
    EXPECT_FALSE(done);  // never inside the call
    RunFor(engine, 1.0);
    EXPECT_EQ(consent.formShowing(), c.form);
    if (c.form) {
      // The player is looking at the form: ads wait, and the gathering has not completed.
      EXPECT_FALSE(done);
      EXPECT_EQ(consent.status(), ConsentStatus::Required);
      EXPECT_FALSE(consent.CanRequestAds());
      // The answer is a refusal, yet the row ends in Obtained with ads allowed: the status records
      // that the player answered, not what the answer was.
      EXPECT_TRUE(consent.AnswerForm(false));
      EXPECT_FALSE(consent.formShowing());
      RunFor(engine, 1.0);
      EXPECT_EQ(consent.lastAnswer(), std::optional<bool>(false));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(error.has_value(), c.error);
    EXPECT_EQ(consent.status(), c.after);
    EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
    EXPECT_EQ(consent.formsShown(), c.form ? 1 : 0);
  }
}

TEST(ConsentTest, TheFormShowsOnceAndOnlyWhenAvailable) {
  Engine engine;
  engine.settings().Set("consent.status", "not_required");
  ConsentInformation& consent = ConsentInformation::Of(engine);
  // With no latency a single frame is enough to deliver each answer below.
  consent.SetLatency(0.0);

  std::optional<ConsentFormError> loadError;
  std::shared_ptr<ConsentForm> form;
  // Starts a load and runs the frame that delivers it, so `form` and `loadError` are both fresh
  // when this returns. A success overwrites the earlier error with an empty one.
  auto load = [&] {
    ConsentForm::Load(engine, [&](std::shared_ptr<ConsentForm> f, const std::optional<ConsentFormError>& e) {
      form = std::move(f);
      loadError = e;
    });
    engine.Frame(kDt);
  };
  load();
  ASSERT_TRUE(loadError);
  EXPECT_EQ(loadError->errorCode, ConsentFormErrorCode::InvalidOperation);
  EXPECT_FALSE(form);

  // A player whose region asks for consent, with the answer open to change later.
  consent.SetRegionStatus(ConsentStatus::Required);
  // No callback is passed; the outcome is read from `consent` after the next frame.
  consent.Update({}, nullptr);
  engine.Frame(kDt);
  EXPECT_TRUE(consent.IsConsentFormAvailable());
  load();
  ASSERT_TRUE(form);
  int dismissed = 0;
  std::optional<ConsentFormError> secondShow;
  // Only a dismissal without an error counts here. The second Show, made while the first is
  // pending, gets its error through its own callback and leaves the first form up.
  form->Show([&](const std::optional<ConsentFormError>& e) { dismissed += e ? 0 : 1; });
  form->Show([&](const std::optional<ConsentFormError>& e) { secondShow = e; });
  engine.Frame(kDt);
  ASSERT_TRUE(secondShow);
  EXPECT_EQ(secondShow->errorCode, ConsentFormErrorCode::InvalidOperation);
  EXPECT_TRUE(consent.formShowing());
  EXPECT_TRUE(consent.AnswerForm(true));
  // The form has already been answered, so a second answer is turned down.
  EXPECT_FALSE(consent.AnswerForm(true));
  engine.Frame(kDt);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(consent.status(), ConsentStatus::Obtained);

  // Obtained stands through later updates in a region that asks; a reset forgets it.
  consent.Update({}, nullptr);
  engine.Frame(kDt);
  EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
  // The reset takes effect within the call, with no frame in between.
  consent.Reset();
  EXPECT_EQ(consent.status(), ConsentStatus::Unknown);
  EXPECT_FALSE(consent.CanRequestAds());
}

}  // namespace
}  // namespace tw
