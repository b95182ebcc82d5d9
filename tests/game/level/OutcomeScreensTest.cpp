// What the shipped HUD tells the player during and after a level: why a run ended, the power
// meter and its hit messages, the coin total counting up, and the complete dialog's catches.

#include <gtest/gtest.h>

#include <functional>

#include "game/activities/CashToPick.h"
#include "game/activities/FishingManControler.h"
#include "game/activities/trafficCollide.h"
#include "game/flow/CoinCounter.h"
#include "game/level/Gameplayhud.h"
#include "game/level/HazardMeter.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTimeLimit.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/FrameDriver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedLevel.h"

namespace tw {
namespace {

using test::ShippedLevel;

// A missing object or Text gives a marker instead of a crash, so a failed comparison prints what
// was wrong.
std::string TextOf(GameObject* object) {
  Text* text = object ? object->GetComponent<Text>() : nullptr;
  return text ? text->text : "<no text>";
}

// The player's vehicle with its damage counter, as the level loader switched it on.
LevelFail* Vehicle(Engine& engine) { return engine.FindObjectOfType<LevelFail>(); }

// Calls the damage handler directly with an obstacle taken from the level, so it needs a level
// that has one, such as 11. Five hits empty the power and the sixth ends the run.
void HitObstacle(Engine& engine, int hits) {
  GameObject* rock = engine.FindWithTag("Obstacle");
  ASSERT_NE(rock, nullptr);
  Collision hit;
  hit.gameObject = rock;
  for (int n = 0; n < hits; ++n) Vehicle(engine)->OnCollisionEnter(hit);
}

// A collider of the player's boat tagged "Player", as the traffic triggers see it.
Collider* PlayerCollider(Engine& engine) {
  for (Collider* c : engine.FindObjectsOfType<Collider>()) {
    if (c->CompareTag("Player")) return c;
  }
  return nullptr;
}

// Each case brings its own way to lose, because the three endings start in different components.
struct FailCase {
  const char* how;
  int level;
  std::function<void(Engine&)> lose;
  LevelFailReason reason;
  const char* protocolName;  // as `hud.state` names it
};

// Asks through the automation server instead of reading the HUD object, so the reason is checked
// under the name that a client receives.
Json HudState(Engine& engine) {
  FrameDriver driver{engine, ShippedLevel::kStep};
  AutomationServer server{engine, driver};
  Json answer = server.Handle({{"id", 1}, {"cmd", "hud.state"}});
  EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  return answer["result"];
}

TEST(OutcomeScreensTest, TheFailDialogSaysWhatEndedTheRun) {
  const FailCase cases[] = {
      {"time up", 2, [](Engine& e) { e.FindObjectOfType<LevelTimeLimit>()->TimesUp(); }, LevelFailReason::TimeUp,
       "timeUp"},
      {"out of power", 11, [](Engine& e) { HitObstacle(e, 6); }, LevelFailReason::OutOfPower, "outOfPower"},
      {"hit by traffic", 11,
       [](Engine& e) {
         Collider* player = PlayerCollider(e);
         ASSERT_NE(player, nullptr);
         e.FindObjectOfType<trafficCollide>()->OnTriggerEnter(*player);
       },
       LevelFailReason::HitByTraffic, "hitByTraffic"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case loads its own game, because a decided run keeps its first reason.
    ShippedLevel game(c.level, 0);
    ASSERT_TRUE(game.loaded());
    c.lose(game.engine());
    // The dialog opens about 2 s after the loss, so its text is read only after that.
    game.RunSeconds(2.2);
    ASSERT_TRUE(game.Hud("LevelFail")->activeSelf());
    // The same reason is checked three times: as the HUD's value, as the words on the card and as
    // the protocol's name.
    EXPECT_EQ(Gameplayhud::Instance()->failReason(), c.reason);
    EXPECT_EQ(TextOf(game.Hud("LevelFail/Card/Reason")), Gameplayhud::FailReasonLine(c.reason));
    const Json state = HudState(game.engine());
    EXPECT_EQ(state["failReason"], c.protocolName);
    EXPECT_EQ(state["failed"], true);
    EXPECT_EQ(state["inPlay"], false);
  }
  // Each way to lose has its own words.
  EXPECT_NE(Gameplayhud::FailReasonLine(LevelFailReason::TimeUp),
            Gameplayhud::FailReasonLine(LevelFailReason::OutOfPower));
  EXPECT_NE(Gameplayhud::FailReasonLine(LevelFailReason::OutOfPower),
            Gameplayhud::FailReasonLine(LevelFailReason::HitByTraffic));
}

TEST(OutcomeScreensTest, ALaterReportDoesNotRewriteWhatEndedTheRun) {
  ShippedLevel game(11, 0);
  HitObstacle(game.engine(), 6);
  // Half a second falls inside the wait for the dialog, so both later reports come in before the
  // reason is on screen, when a change would be easiest to miss.
  game.RunSeconds(0.5);
  game.engine().FindObjectOfType<LevelTimeLimit>(true)->TimesUp();
  Gameplayhud::Instance()->ShowFailedDialog(LevelFailReason::HitByTraffic);
  game.RunSeconds(2.2);
  EXPECT_EQ(TextOf(game.Hud("LevelFail/Card/Reason")), Gameplayhud::FailReasonLine(LevelFailReason::OutOfPower));
}

TEST(OutcomeScreensTest, PowerMeterFlashesOnEachHitAndWarnsBeforeTheLastOne) {
  ShippedLevel game(11, 0);
  Engine& e = game.engine();
  GameObject* meter = game.Hud("PowerMeter");
  GameObject* message = game.Hud("HazardMessage");
  GameObject* flash = game.Hud("HitFlash");
  Image* fill = game.Hud("PowerMeter/Fill")->GetComponent<Image>();
  ASSERT_TRUE(meter->activeInHierarchy()) << "level 11 has obstacles";
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  EXPECT_FALSE(message->activeSelf());

  HitObstacle(e, 1);
  game.Run(1);
  // One hit out of five leaves 4 / 5 of the bar, which is 0.8.
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_TRUE(message->activeSelf());
  EXPECT_EQ(TextOf(message), "Hit! Power 4 of 5");
  EXPECT_EQ(e.FindObjectOfType<Gameplayhud>()->_actionSoundsAudioSource->clip, "bump");
  // The flash is gone half a second after the hit, while the message may take up to 3 s.
  game.RunSeconds(0.5);
  EXPECT_FALSE(flash->activeSelf());
  game.RunSeconds(2.5);
  EXPECT_FALSE(message->activeSelf()) << "the hit message is short";

  HitObstacle(e, 4);
  // 4 s is longer than an ordinary hit message lasts, so a message still showing has to be the
  // standing warning.
  game.RunSeconds(4);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
  EXPECT_TRUE(message->activeSelf()) << "the warning stands while one hit is left";
  EXPECT_EQ(TextOf(message), HazardMeter::kLastHitWarning);

  HitObstacle(e, 1);  // the fatal hit
  // One frame is enough: once the run is lost, the warning must not stay up until the dialog
  // opens.
  game.Run(1);
  EXPECT_FALSE(message->activeSelf());
}

TEST(OutcomeScreensTest, NoPowerMeterWhereTheLevelHasNoObstacles) {
  ShippedLevel game(1, 0);
  // Gives the meter time to appear if something were to switch it on late.
  game.RunSeconds(1.5);
  EXPECT_FALSE(game.Hud("PowerMeter")->activeSelf());
}

TEST(OutcomeScreensTest, CoinTotalCountsUpToWhatIsPaidAndTheWinListsCatchesAndPickups) {
  ShippedLevel game(1, 0);
  Engine& e = game.engine();
  // The balance is changed behind the counter's back, so the counter is then switched off and on
  // to meet it as if on entry.
  e.prefs().SetInt("Coins", 100);
  game.Hud("Coins")->SetActive(false);
  game.Hud("Coins")->SetActive(true);  // a balance met on entry is shown as it is
  game.Run(1);
  CoinCounter* counter = game.Hud("Coins")->GetComponent<CoinCounter>();
  EXPECT_EQ(TextOf(game.Hud("Coins/Amount")), "100");

  // Two catches of kind 2 and one of kind 0, through the fishing sequence's last step.
  auto* fisher = e.FindObjectOfType<FishingManControler>();
  ASSERT_NE(fisher, nullptr);
  // The catches come in mixed order, but the dialog lists them by kind: one of kind 0 as "Cod",
  // then two of kind 2 as "Tuna x2". They pay nothing here, since the total below grows only by
  // the pickup.
  for (int kind : {2, 0, 2}) {
    fisher->fishToPick = kind;
    fisher->EndFishing();
  }
  // A collectable touched by the boat.
  GameObject* cash = e.CreateGameObject("Cash");
  auto* pickup = cash->AddComponent<CashToPick>();
  pickup->cashToPick = 50;
  Collider* boat = nullptr;
  for (Collider* c : e.FindObjectsOfType<Collider>()) {
    // Pickups answer to the collider tagged "PlayerC", while the traffic case above uses the one
    // tagged "Player".
    if (c->CompareTag("PlayerC")) boat = c;
  }
  ASSERT_NE(boat, nullptr);
  pickup->OnTriggerEnter(*boat);
  // Stops in the middle of the count from 100 to 150; another second lets it finish.
  game.RunSeconds(0.3);
  EXPECT_GT(counter->shown(), 100);
  EXPECT_LT(counter->shown(), 150) << "the pickup counts up, it does not jump";
  game.RunSeconds(1);
  EXPECT_EQ(TextOf(game.Hud("Coins/Amount")), "150");

  Gameplayhud::Instance()->ShowLevelCompleteDialog();
  game.RunSeconds(2.2);
  ASSERT_TRUE(game.Hud("LevelComplete")->activeSelf());
  EXPECT_EQ(TextOf(game.Hud("LevelComplete/Card/CatchRow/Catches")), "Cod, Tuna x2");
  EXPECT_EQ(TextOf(game.Hud("LevelComplete/Card/PickupRow/PickedUp")), "50");
  // 100 at the start, 50 from the pickup and 450 for the win make 600.
  EXPECT_EQ(TextOf(game.Hud("Coins/Amount")), "600") << "the win's 450 arrive on the HUD";
}

}  // namespace
}  // namespace tw
