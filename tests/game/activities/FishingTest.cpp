/*
 * Runs the fishing sequence and the two collectable components in scenes built in code, with no
 * scene file. SetUp wires one boat to its rod, cameras, fish models and pictures and plays a first
 * frame; a test then enters a spot, plays frames up to a chosen game time, and reads the outcome
 * from active flags, animator flags, recorded sound ids and the counts saved in prefs. The member
 * `now` holds the game time played so far, and the step checks are measured from its value at the
 * moment of entry. The pickup tests need just a few objects and mostly call the trigger handler
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/activities/CashToPick.h"
#include "game/activities/CoinsToENable.h"
#include "game/activities/FishesToEnable.h"
#include "game/activities/FishingManControler.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tw {

// Stands in for the sound service: records the effect ids it is asked to play.
class SoundProbe : public Component {
 public:
  std::vector<int> played;
  // Registering the method under its name lets a caller that found the object by tag reach
  // PlaySound without knowing this type.
  static void Reflect(TypeBuilder<SoundProbe>& t) { t.Method("PlaySound", &SoundProbe::PlaySound); }
  void PlaySound(int id) { played.push_back(id); }
};
TW_REGISTER_COMPONENT(SoundProbe);

namespace {

constexpr double kDt = 1.0 / 60.0;
// SetUp makes one model and one picture for each kind, so valid kinds are 0 to 4 and a test can
// use a higher number for a kind that has neither.
constexpr int kKinds = 5;

class FishingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sound = engine.CreateGameObject("SoundObj");
    // The tag has to be set before the frame at the end of SetUp, because the controller looks for
    // the sound object when it starts.
    sound->SetTag("Sound");
    probe = sound->AddComponent<SoundProbe>();

    controls = engine.CreateGameObject("Controls");
    fishCam = engine.CreateGameObject("FishCam");
    followCam = engine.CreateGameObject("FollowCam");
    fishes = engine.CreateGameObject("Fishes");
    auto* container = fishes->AddComponent<FishesToEnable>();

    boat = engine.CreateGameObject("Boat");
    boat->SetTag("PlayerC");
    body = boat->AddComponent<Rigidbody>();
    // Without gravity the boat stays at the origin, so it can't drift or fall while a test plays
    // many seconds.
    body->useGravity = false;
    boat->AddComponent<BoxCollider>();
    GameObject* man = engine.CreateGameObject("Fisherman");
    man->transform().SetParent(&boat->transform());
    animator = man->AddComponent<Animator>();
    rod = engine.CreateGameObject("Rod");
    // The rod starts inactive so that a test can see the controller's start switch it on.
    rod->SetActive(false);

    fm = boat->AddComponent<FishingManControler>();
    fm->Player = Ref<Animator>(animator);
    fm->ShipControls = Ref<GameObject>(controls);
    fm->Camera = Ref<GameObject>(fishCam);
    fm->RccCam = Ref<GameObject>(followCam);
    fm->Pole = Ref<GameObject>(rod);
    fm->FishesActive = Ref<GameObject>(fishes);
    for (int k = 0; k < kKinds; ++k) {
      GameObject* fish = engine.CreateGameObject("Fish" + std::to_string(k));
      fish->SetActive(false);
      container->fishes.emplace_back(fish);
      GameObject* picture = engine.CreateGameObject("Picture" + std::to_string(k));
      picture->SetActive(false);
      pictures.push_back(picture);
      fm->fishImages.emplace_back(picture);
    }
    Run(kDt);  // starts: finds the sound object, fishing camera off, rod on
  }

  // A "StopForFishing" trigger, with a checkpoint naming `kind` unless `kind` is negative.
  Collider* Spot(int kind, const std::string& name = "Spot") {
    GameObject* spot = engine.CreateGameObject(name);
    spot->SetTag("StopForFishing");
    // The spot lies 500 m from the boat, so physics reports no entry by itself and a sequence
    // begins when a test calls Enter.
    spot->transform().SetPosition({500.0f, 0.0f, 0.0f});
    auto* trigger = spot->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    if (kind >= 0) {
      // The checkpoint type is looked up by name and its field is set through reflection, so this
      // test needs no header for it. A negative kind skips this and leaves a spot with the tag
      // alone.
      const TypeInfo* type = TypeRegistry::Get().Find("CheckPointController");
      EXPECT_NE(type, nullptr);
      if (type) type->FindField("fishToPick")->set(*spot->AddComponent(*type), Json(kind), nullptr);
    }
    return trigger;
  }

  // Plays frames until `seconds` of game time have passed since the fixture started.
  void RunTo(double seconds) { Run(seconds - now); }
  void Run(double seconds) {
    // `now` grows by scaled time, as the game clock does. The 1e-9 margin keeps rounding in the
    // sum from adding one more frame at the end. With a time scale of 0 `now` would stand still
    // and the loop would not end, so paused frames must be played through engine.Frame.
    for (double end = now + seconds; now < end - 1e-9; now += kDt * Time::TimeScale()) engine.Frame(kDt);
  }
  void Enter(Collider* spot) { fm->OnTriggerEnter(*spot); }
  // The saved count uses the key "Fish" plus the kind, the same text as the name of the model
  // object. A kind not caught so far reads as 0.
  int Fish(int k) { return engine.prefs().GetInt("Fish" + std::to_string(k), 0); }

  Engine engine;
  double now = 0.0;
  GameObject *sound, *controls, *fishCam, *followCam, *fishes, *boat, *rod;
  SoundProbe* probe;
  Rigidbody* body;
  Animator* animator;
  FishingManControler* fm;
  std::vector<GameObject*> pictures;
};

// The later checks keep clear of the due times, so a frame of rounding can't change them: reeling
// begins at 8 s and is checked at 10 s, the catch at 13 s is checked at 14 s, and the release at
// 17 s is checked at 18 s.
TEST_F(FishingTest, SequenceRunsItsStepsAtTheirTimes) {
  EXPECT_FALSE(fishCam->activeSelf());
  EXPECT_TRUE(rod->activeSelf());
  double t0 = now;
  Enter(Spot(2));
  RunTo(t0 + 0.5);
  EXPECT_TRUE(fishCam->activeSelf());
  EXPECT_FALSE(followCam->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(animator->GetBool("IsFishingIdle"));
  RunTo(t0 + 2.5);
  EXPECT_TRUE(animator->GetBool("IsFishingIdle"));
  RunTo(t0 + 6);
  EXPECT_FALSE(animator->GetBool("IsFishingIdle"));
  EXPECT_TRUE(animator->GetBool("IsCasting"));
  // Braces make this a list with the single element 9; parentheses would make nine zeros.
  EXPECT_EQ(probe->played, std::vector<int>{9});
  RunTo(t0 + 10);
  EXPECT_TRUE(animator->GetBool("IsReeling"));
  EXPECT_FALSE(animator->GetBool("IsCasting"));
  EXPECT_EQ(probe->played, (std::vector<int>{9, 10}));
  EXPECT_EQ(Fish(2), 0);
  RunTo(t0 + 14);
  EXPECT_TRUE(followCam->activeSelf());
  EXPECT_FALSE(fishCam->activeSelf());
  EXPECT_FALSE(animator->GetBool("IsReeling"));
  EXPECT_TRUE(engine.Find("Fish2")->activeSelf());
  EXPECT_EQ(Fish(2), 1);
  EXPECT_EQ(probe->played, (std::vector<int>{9, 10, 5}));
  EXPECT_FALSE(pictures[2]->activeSelf());
  EXPECT_TRUE(body->isKinematic);
  RunTo(t0 + 16);
  EXPECT_TRUE(pictures[2]->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  RunTo(t0 + 18);
  EXPECT_FALSE(pictures[2]->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(engine.Find("Fish2")->activeSelf()) << "the catch stays on the boat";
}

TEST_F(FishingTest, TwoCatchesOfKindTwoCountOnlyThatKind) {
  Enter(Spot(2, "A"));
  Run(18);
  Enter(Spot(2, "B"));
  Run(18);
  EXPECT_EQ(Fish(2), 2);
  for (int k : {0, 1, 3, 4}) EXPECT_EQ(Fish(k), 0) << k;
  // GetInt returns its default of 0 for a missing key as well, so HasKey is what shows that
  // nothing was written for a kind that was not caught.
  EXPECT_FALSE(engine.prefs().HasKey("Fish0"));
}

// A boat is several colliders (hull, deck, underside); placed into a spot they all enter it in the
// same physics step. With or without a checkpoint on the spot, that is one sequence and one fish.
TEST_F(FishingTest, SeveralCollidersOfTheBoatEnteringOneSpotTogetherCatchOneFish) {
  for (int kind : {2, -1}) {
    SCOPED_TRACE(kind < 0 ? "spot without a checkpoint" : "spot with a checkpoint");
    // Each round adds two more child colliders, so the boat enters with three in the first round
    // and five in the second.
    for (const char* part : {"Deck", "Underside"}) {
      GameObject* child = engine.CreateGameObject(part);
      child->transform().SetParent(&boat->transform());
      child->AddComponent<BoxCollider>();
    }
    // The spot without a checkpoint keeps kind 2 from the first round, so both rounds count the
    // same fish. The count before the round is subtracted: 0 in the first, 1 in the second.
    const int caught = Fish(2);
    const double t0 = now;
    GameObject& spot = Spot(kind, kind < 0 ? "Plain" : "Checked")->gameObject();
    // The second spot is made at +500, where the boat still stands, and moves to -500 before a
    // frame is played. Physics therefore first sees the boat and the spot together at the new
    // place.
    spot.transform().SetPosition({500.0f * (kind < 0 ? -1 : 1), 0.0f, 0.0f});
    boat->transform().SetPosition(spot.transform().position());
    probe->played.clear();
    RunTo(t0 + 20);
    EXPECT_EQ(Fish(2) - caught, 1);
    EXPECT_EQ(std::count(probe->played.begin(), probe->played.end(), 5), 1) << "one catch shown";
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(body->isKinematic);
    if (kind >= 0) {
      EXPECT_FALSE(spot.activeSelf()) << "the checkpoint is passed";
    }
    RunTo(t0 + 40);
    EXPECT_EQ(Fish(2) - caught, 1) << "staying in the spot fishes it no further";
  }
}

// The second sequence starts 5 s after the first, so its steps fall 5 s later: its catch at 5 + 13
// = 18 s and its release at 5 + 17 = 22 s. The checks at 14, 17.5, 19 and 23 s sit just after the
// steps of one or the other.
TEST_F(FishingTest, SecondSpotDuringASequenceInterleavesASecondOne) {
  double t0 = now;
  Enter(Spot(1, "A"));
  RunTo(t0 + 5);
  Enter(Spot(3, "B"));  // fishToPick is now 3 for both sequences' later steps
  RunTo(t0 + 14);
  EXPECT_EQ(Fish(3), 1) << "the first sequence ends at 13 s with the kind fished now";
  RunTo(t0 + 17.5);
  EXPECT_TRUE(controls->activeSelf()) << "the first sequence hands control back at 17 s";
  EXPECT_FALSE(body->isKinematic);
  RunTo(t0 + 19);
  EXPECT_EQ(Fish(3), 2);
  // A multiset ignores order, which matters because the second reeling, due at 5 + 8 = 13 s, falls
  // together with the first catch.
  std::multiset<int> sounds(probe->played.begin(), probe->played.end());
  EXPECT_EQ(sounds, (std::multiset<int>{9, 9, 10, 10, 5, 5}));
  RunTo(t0 + 23);
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_EQ(Fish(1), 0);
}

TEST_F(FishingTest, PauseAtSixSecondsMovesLaterStepsBackByThePause) {
  double t0 = now;
  Enter(Spot(0));
  RunTo(t0 + 6);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 600; ++i) engine.Frame(kDt);  // 10 s of real time, no game time
  // The scale must be back at 1 before RunTo, which makes progress through scaled time alone.
  Time::SetTimeScale(1.0f);
  RunTo(t0 + 7.5);
  EXPECT_TRUE(animator->GetBool("IsCasting")) << "reeling is due at 8 s of game time";
  RunTo(t0 + 8.5);
  EXPECT_TRUE(animator->GetBool("IsReeling"));
  RunTo(t0 + 16.5);
  EXPECT_TRUE(pictures[0]->activeSelf());
  RunTo(t0 + 17.5);
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_EQ(Fish(0), 1);
}

TEST_F(FishingTest, SpotWithoutCheckpointKeepsThePreviousKindAndRunsOn) {
  LogCapture log;
  Enter(Spot(-1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no CheckPointController"));
  Run(18);
  EXPECT_EQ(Fish(0), 1) << "kind 0 at first";
  Enter(Spot(4, "Four"));
  Run(18);
  Enter(Spot(-1, "Plain"));
  Run(18);
  // One fish comes from the spot that names kind 4 and one from the plain spot after it.
  EXPECT_EQ(Fish(4), 2);
}

TEST_F(FishingTest, MissingSoundServiceIsLoggedAndTheSequenceRunsOn) {
  // The controller already found this object in SetUp's frame, so the test covers a service that
  // goes away later. `sound` and `probe` must not be used after this line.
  engine.DestroyImmediate(sound);
  LogCapture log;
  Enter(Spot(2));
  Run(18);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no sound service"));
  EXPECT_EQ(Fish(2), 1);
  EXPECT_TRUE(controls->activeSelf());
}

TEST_F(FishingTest, KindWithoutModelOrPictureStillReleasesTheBoat) {
  LogCapture log;
  Enter(Spot(7));
  Run(18);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no fish model 7"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no fish picture 7"));
  EXPECT_FALSE(engine.prefs().HasKey("Fish7"));
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(body->isKinematic);
}

// A collectable and the two colliders that may touch it.
class PickupTest : public ::testing::Test {
 protected:
  Collider* Toucher(const std::string& tag) {
    GameObject* g = engine.CreateGameObject(tag);
    g->SetTag(tag);
    return g->AddComponent<BoxCollider>();
  }
  Engine engine;
};

TEST_F(PickupTest, CashPaysOnceAndOnlyToThePlayersVehicle) {
  engine.prefs().SetInt("Coins", 100);
  GameObject* coin = engine.CreateGameObject("Coin");
  auto* cash = coin->AddComponent<CashToPick>();
  cash->cashToPick = 50;
  cash->pickSoundClip = "coin";
  cash->OnTriggerEnter(*Toucher("Player"));
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 100);
  EXPECT_TRUE(coin->activeSelf());
  LogCapture log;
  Collider* boat = Toucher("PlayerC");
  cash->OnTriggerEnter(*boat);
  // The second touch by the same collider must add nothing: 100 + 50 = 150, not 200.
  cash->OnTriggerEnter(*boat);
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 150);
  EXPECT_TRUE(cash->pickedUpFlag);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no Gameplayhud")) << "no HUD here: logged, still paid";
}

TEST_F(PickupTest, CoinsToEnableShowsAtMostTheCollectablesThereAre) {
  std::set<size_t> distinctCounts;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine.random().seed(seed);
    GameObject* holder = engine.CreateGameObject("Coins");
    // The holder stays inactive until its list is filled, so the component wakes with all three
    // coins in place.
    holder->SetActive(false);
    auto* enabler = holder->AddComponent<CoinsToENable>();
    std::vector<GameObject*> coins;
    for (int i = 0; i < 3; ++i) {
      coins.push_back(engine.CreateGameObject("c" + std::to_string(i)));
      coins.back()->SetActive(false);
      enabler->coins.emplace_back(coins.back());
    }
    holder->SetActive(true);
    engine.Frame(kDt);
    size_t shown = 0;
    for (GameObject* c : coins) shown += c->activeSelf() ? 1 : 0;
    EXPECT_GE(shown, 1u);
    EXPECT_LE(shown, 3u);
    distinctCounts.insert(shown);
    engine.DestroyImmediate(holder);
    for (GameObject* c : coins) engine.DestroyImmediate(c);
  }
  // If the ten draws are even, a given coin is missed with a chance of (2/3)^10, about 1.7 %, so
  // at least one of the twenty seeds should show all three.
  EXPECT_TRUE(distinctCounts.count(3)) << "ten draws over three usually show all three";
}

}  // namespace
}  // namespace tw
