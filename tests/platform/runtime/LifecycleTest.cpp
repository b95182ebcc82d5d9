/*
 * Drives an Engine frame by frame and compares what its components went through with an expected
 * list. Recorder components append each hook they receive to the shared Journal, so tests clear it
 * before the part they check and then read the order of hooks from it. The same pattern covers
 * deferred destruction, messages, timed calls, fixed steps, references, execution order, services
 * and type queries. Small components local to a test stand in where a special behaviour is needed.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "tests/platform/runtime/TestComponents.h"

namespace tw::test {
namespace {

TW_REGISTER_COMPONENT(Recorder);
TW_REGISTER_COMPONENT(Quiet);

// Counts the recorders still found while it is being destroyed.
class Census : public Component {
 public:
  // Static, so the counts can still be read after the component that made them is destroyed. They
  // also carry over between uses, so a test clears them first.
  static inline std::vector<size_t> counts;
  void OnDestroy() override { counts.push_back(engine().FindObjectsOfType<Recorder>().size()); }
};
TW_REGISTER_COMPONENT(Census);

constexpr double kDt = 1.0 / 60.0;

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal is shared by all tests in the program and would otherwise still hold the hooks of
  // the test before.
  void SetUp() override { Journal().clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, TourOfTheLifecycle) {
  GameObject* go = engine.CreateGameObject("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  engine.Frame(kDt);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
  Journal().clear();
  go->SetActive(false);
  engine.Frame(kDt);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable"}));
  Journal().clear();
  go->SetActive(true);
  engine.Frame(kDt);
  // Creation and first start run once only.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnEnable", "A.Update"}));
  Journal().clear();
  engine.Destroy(go);
  EXPECT_TRUE(go->IsAlive());  // deferred to the end of the frame
  // Taken while the object is still alive. After the next frame the raw pointer dangles, and only
  // the Ref can be asked whether the object is gone.
  Ref<GameObject> ref(go);
  engine.Frame(kDt);
  // The doomed object still gets its Update in this frame, because destruction comes after the
  // updates, with OnDisable ahead of OnDestroy.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Update", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedOrUpdated) {
  GameObject* go = engine.CreateGameObject("B");
  // Switched off before the component is added; on an active object Awake and OnEnable would run
  // inside AddComponent, as the tour above shows.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  EXPECT_TRUE(Journal().empty());  // never activated: no hooks at all
  r->SetEnabled(false);
  go->SetActive(true);
  engine.Frame(kDt);
  // Activating the object wakes even a disabled component, but OnEnable, Start and Update wait
  // until the component itself is enabled.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Awake"}));
  r->SetEnabled(true);
  engine.Frame(kDt);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Start", "B.Update"}));
}

TEST_F(LifecycleTest, InstantiatedDuringUpdateStartsAndUpdatesInTheSameFrame) {
  class Spawner : public Component {
   public:
    GameObject* original = nullptr;
    GameObject* copy = nullptr;
    void Update() override {
      // The guard keeps the spawner to one copy, however many frames run.
      if (!copy) copy = engine().Instantiate(*original);
    }
  };
  GameObject* original = engine.CreateGameObject("Orig");
  // The reference points at its own object so that the last check can tell a remapped reference
  // from one copied as it was, which would still lead to the original.
  original->AddComponent<Recorder>()->target = Ref<GameObject>(original);
  original->SetActive(false);
  auto* spawner = engine.CreateGameObject("S")->AddComponent<Spawner>();
  spawner->original = original;
  // Drops the hooks that the original wrote while it was set up, so that what follows belongs to
  // the copy.
  Journal().clear();
  engine.Frame(kDt);
  ASSERT_NE(spawner->copy, nullptr);
  EXPECT_FALSE(spawner->copy->activeSelf());  // copies the switch
  spawner->copy->SetActive(true);
  engine.Frame(kDt);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Orig(Clone).Awake", "Orig(Clone).OnEnable", "Orig(Clone).Start",
                                                 "Orig(Clone).Update"}));
  // The copy's self reference points at the copy.
  EXPECT_EQ(spawner->copy->GetComponent<Recorder>()->target.Get(), spawner->copy);
}

// The hooks mask of a type has a bit set for a hook only if the type overrides it: Recorder has
// the Update bit but not the FixedUpdate bit, and Quiet has none.
TEST_F(LifecycleTest, OnlyOverriddenHooksAreTicked) {
  EXPECT_EQ(TypeRegistry::Get().Of<Quiet>().hooks, 0u);
  EXPECT_TRUE(TypeRegistry::Get().Of<Recorder>().hooks & kHookUpdate);
  EXPECT_FALSE(TypeRegistry::Get().Of<Recorder>().hooks & kHookFixedUpdate);
}

TEST_F(LifecycleTest, ExceptionEndsOnlyThatHandler) {
  class Thrower : public Component {
   public:
    void Update() override { throw std::runtime_error("bad data"); }
  };
  LogCapture log;
  engine.CreateGameObject("T")->AddComponent<Thrower>();
  engine.CreateGameObject("R")->AddComponent<Recorder>();
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad data"));
  // Two frames give two updates of R, though the thrower was created before it and throws from its
  // own Update.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "R.Update"), 2);
}

TEST_F(LifecycleTest, MissingReferenceIsAGuardedErrorNotACrash) {
  class Dangling : public Component {
   public:
    Ref<GameObject> target;
    int reached = 0;
    void Update() override {
      // Going through a Ref to a destroyed object ends the handler at this point, so the counter
      // below stays at 0 and the error goes to the log.
      target->SetActive(false);
      ++reached;
    }
  };
  LogCapture log;
  auto* d = engine.CreateGameObject("D")->AddComponent<Dangling>();
  GameObject* victim = engine.CreateGameObject("V");
  d->target = Ref<GameObject>(victim);
  engine.DestroyImmediate(victim);
  engine.Frame(kDt);
  EXPECT_EQ(d->reached, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "destroyed"));
}

TEST_F(LifecycleTest, SendMessageReachesEveryComponentWithTheMethodOnActiveObjects) {
  GameObject* go = engine.CreateGameObject("M");
  auto* a = go->AddComponent<Recorder>();
  auto* b = go->AddComponent<Recorder>();
  go->AddComponent<Quiet>();
  EXPECT_TRUE(go->SendMessage("Poke"));
  EXPECT_TRUE(go->SendMessage("Add", 5));
  // Both recorders get the message once, 1 + 1 = 2. SendMessage returns true when some component
  // had the method, and false for an unknown name or an inactive object.
  EXPECT_EQ(a->calls + b->calls, 2);
  EXPECT_EQ(a->value, 5);
  EXPECT_FALSE(go->SendMessage("NoSuchMethod"));
  go->SetActive(false);
  EXPECT_FALSE(go->SendMessage("Poke"));
  EXPECT_EQ(a->calls, 1);
}

TEST_F(LifecycleTest, InvokeRunsByNameInGameTimeAndNeverAtTimeScaleZero) {
  auto* r = engine.CreateGameObject("I")->AddComponent<Recorder>();
  r->Invoke("Poke", 0.0f);
  // Even a delay of 0 is only queued: the call is pending and has not run when Invoke returns.
  EXPECT_TRUE(r->IsInvoking("Poke"));
  EXPECT_EQ(r->calls, 0);
  engine.Frame(kDt);
  EXPECT_EQ(r->calls, 1);  // a delay of 0 runs in the next frame

  r->InvokeRepeating("Poke", 0.5f, 0.25f);
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);  // 1 s: fires at 0.5, 0.75, 1.0
  EXPECT_EQ(r->calls, 1 + 3);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 120; ++i) engine.Frame(kDt);
  EXPECT_EQ(r->calls, 4);
  // Cancelled before time runs again, so the 60 moving frames that follow show that the repeat is
  // really gone and not just frozen by the zero scale.
  r->CancelInvoke("Poke");
  Time::SetTimeScale(1.0f);
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  EXPECT_EQ(r->calls, 4);
  EXPECT_FALSE(r->IsInvoking());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  class Counter : public Component {
   public:
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++fixed;
      seenDelta = Time::DeltaTime();
    }
  };
  auto* c = engine.CreateGameObject("F")->AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  // 60 frames of 1/60 s are 1 s of game time, and 1 / 0.02 = 50 steps. The margin of one allows
  // for a step that rounding puts just past the end.
  EXPECT_NEAR(c->fixed, 50, 1);
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
  Time::SetTimeScale(0.5f);
  int before = c->fixed;
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  // At half speed the same 60 frames hold 0.5 s of game time, hence 0.5 / 0.02 = 25 steps.
  EXPECT_NEAR(c->fixed - before, 25, 1);
  Time::SetTimeScale(0.0f);
  before = c->fixed;
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  EXPECT_EQ(c->fixed, before);
  // One long frame is capped at 1/3 s of game time.
  Time::SetTimeScale(1.0f);
  engine.Frame(kDt);
  before = c->fixed;
  double t0 = Time::GameTime();
  engine.Frame(5.0);
  EXPECT_NEAR(Time::GameTime() - t0, 1.0 / 3.0, 1e-6);
  // 1/3 s holds 16.67 steps of 0.02 s; with the part step left over from earlier frames that makes
  // 17 at the most.
  EXPECT_LE(c->fixed - before, 17);
}

TEST_F(LifecycleTest, ComponentReferencesReadNoneOnceDestroyed) {
  GameObject* go = engine.CreateGameObject("C");
  Ref<Recorder> ref(go->AddComponent<Recorder>());
  Ref<GameObject> goRef(go);
  engine.Destroy(ref.Get());
  engine.Frame(kDt);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(goRef);  // only the component went
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

class Early : public Component {
 public:
  // A negative order puts this type ahead of those that set none, such as Late.
  static void Reflect(TypeBuilder<Early>& t) { t.ExecutionOrder(-100); }
  void Start() override { Journal().push_back("Early.Start"); }
};
TW_REGISTER_COMPONENT(Early);

class Late : public Component {
 public:
  void Start() override { Journal().push_back("Late.Start"); }
};
TW_REGISTER_COMPONENT(Late);

TEST(ExecutionOrderTest, LowerOrderStartsFirstWhateverTheCreationOrder) {
  Engine engine;
  // This test does not use the fixture, so it has to clear the shared journal itself.
  Journal().clear();
  engine.CreateGameObject("A")->AddComponent<Late>();
  engine.CreateGameObject("B")->AddComponent<Early>();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Early.Start", "Late.Start"}));
}

// Services: made on first use, one per type, found again (also through a base they derive
// from) however many come later; a service not made yet is not found, and is found once made.
struct Clock : EngineService {
  explicit Clock(Engine&) {}
  virtual ~Clock() = default;
  int ticks = 0;
};
struct WaterClock : Clock {
  explicit WaterClock(Engine& e) : Clock(e) {}
};
struct Ledger : EngineService {
  explicit Ledger(Engine&) {}
};

TEST(ServiceTest, MadeOnceFoundByTypeOrBaseAndNotFoundBeforeMade) {
  Engine engine;
  EXPECT_EQ(engine.FindService<WaterClock>(), nullptr);
  EXPECT_EQ(engine.FindService<Clock>(), nullptr);
  WaterClock& water = engine.GetService<WaterClock>();
  EXPECT_EQ(engine.FindService<WaterClock>(), &water) << "a miss before it was made is not remembered";
  EXPECT_EQ(engine.FindService<Clock>(), &water) << "found through its base";
  EXPECT_EQ(&engine.GetService<Clock>(), &water) << "the base asked for makes no second one";
  // Ledger shares no base with the clocks but EngineService, so it gets an instance of its own,
  // and making it leaves the water clock in place.
  Ledger& ledger = engine.GetService<Ledger>();
  EXPECT_EQ(&engine.GetService<Ledger>(), &ledger);
  EXPECT_EQ(&engine.GetService<WaterClock>(), &water);
}

// Asks the same queries before and after each change, so that an answer kept from an earlier query
// would show up as a wrong list.
TEST_F(LifecycleTest, TypeQueriesFollowObjectsAndComponentsAsTheyComeAndGo) {
  auto names = [&](bool includeInactive) {
    std::vector<std::string> out;
    for (Recorder* r : engine.FindObjectsOfType<Recorder>(includeInactive)) out.push_back(r->gameObject().name());
    return out;
  };
  GameObject* a = engine.CreateGameObject("A");
  GameObject* b = engine.CreateGameObject("B");
  a->AddComponent<Recorder>();
  EXPECT_EQ(names(false), (std::vector<std::string>{"A"}));
  Recorder* onB = b->AddComponent<Recorder>();
  EXPECT_EQ(names(false), (std::vector<std::string>{"A", "B"}));  // creation order
  a->SetActive(false);
  EXPECT_EQ(names(false), (std::vector<std::string>{"B"}));
  EXPECT_EQ(names(true), (std::vector<std::string>{"A", "B"}));
  a->SetActive(true);

  engine.Destroy(onB);  // at the end of the frame
  // Destroy only marks the component, so B is still listed until the frame has run.
  EXPECT_EQ(names(false), (std::vector<std::string>{"A", "B"}));
  engine.Frame(kDt);
  EXPECT_EQ(names(false), (std::vector<std::string>{"A"}));
  EXPECT_EQ(engine.FindObjectOfType<Recorder>()->gameObject().name(), "A");

  // A query made while an object goes down, then again once its memory is gone.
  Census::counts.clear();
  GameObject* c = engine.CreateGameObject("C");
  c->AddComponent<Census>();
  c->AddComponent<Recorder>();
  EXPECT_EQ(names(false), (std::vector<std::string>{"A", "C"}));
  engine.DestroyImmediate(c);
  // Gone at once and without a frame, even for a query that includes inactive objects.
  EXPECT_EQ(names(true), (std::vector<std::string>{"A"}));
  engine.Frame(kDt);
  EXPECT_EQ(names(true), (std::vector<std::string>{"A"}));
  ASSERT_EQ(Census::counts.size(), 1u);
  EXPECT_EQ(Census::counts[0], 1u);  // the object going down is inactive already
  engine.DestroyImmediate(a);
  // A held the last recorder: the one on B was destroyed earlier, though B itself lives on.
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);
}

}  // namespace
}  // namespace tw::test
