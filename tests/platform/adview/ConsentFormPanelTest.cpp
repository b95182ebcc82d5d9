// The consent form as the player sees it: a panel while the SDK has a form up, the game standing
// still behind it, and the player's Yes or No answering the form.
#include "platform/adview/ConsentFormPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/adview/AdView.h"
#include "platform/sdk/ConsentController.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/RunFor.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

class ConsentFormPanelTest : public ::testing::TestWithParam<bool> {};

TEST_P(ConsentFormPanelTest, TheFormIsAPanelThatHoldsTheGameUntilItsAnswerResumesIt) {
  const bool yes = GetParam();
  Engine engine;
  engine.settings().Set("consent.status", "required");
  ConsentInformation& consent = ConsentInformation::Of(engine);
  std::optional<std::optional<std::string>> gathered;
  ConsentController::GatherConsent(engine, [&](const std::optional<std::string>& error) { gathered = error; });
  test::RunFor(engine, 1.0, kDt);
  ASSERT_TRUE(consent.formShowing());
  const AdView* view = AdView::Find(engine);
  ASSERT_NE(view, nullptr) << "the consent SDK starts the SDK screens";
  ASSERT_TRUE(view->consentForm().shown());
  EXPECT_EQ(engine.cover(), Engine::Cover::Dialog);

  // The game stands still behind the form however long the player reads it.
  test::RunFrames(engine, 1, kDt);
  const double held = engine.time().time;
  test::RunFor(engine, 2.0, kDt);
  EXPECT_EQ(engine.time().time, held);
  EXPECT_FALSE(gathered.has_value());

  GameObject* button = yes ? view->consentForm().yesButton() : view->consentForm().noButton();
  ASSERT_NE(button, nullptr);
  const Vector2 at = button->GetComponent<RectTransform>()->ScreenRect().center();
  EventSystem::Of(engine).PointerDown(at);
  EventSystem::Of(engine).PointerUp(at);
  EXPECT_FALSE(consent.formShowing());
  EXPECT_EQ(consent.lastAnswer(), std::optional<bool>(yes));
  EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
  test::RunFor(engine, 1.0, kDt);
  EXPECT_FALSE(view->consentForm().shown());
  EXPECT_EQ(engine.cover(), Engine::Cover::None);
  EXPECT_GT(engine.time().time, held + 0.5);
  ASSERT_TRUE(gathered.has_value());
  EXPECT_FALSE(gathered->has_value()) << "gathering completes without an error either way";
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentFormPanelTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("Yes") : std::string("No"); });

}  // namespace
}  // namespace tw
