/*
 * Loads scenes and templates from JSON and checks both what gets built and what gets logged. Good
 * data must give objects with their fields, tags and references set, while bad parts are refused
 * with an error and the rest still loads. Direct loads are finished when the call returns;
 * asynchronous ones move forward as the test runs frames. Error texts are matched through a
 * LogCapture, which has to exist before the load that logs them.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "tests/platform/runtime/TestComponents.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Builds a root with a Recorder and one inactive child. The name goes into the JSON text as it is,
// so it must need no escaping. The reference path is fixed, so it names this scene's own child
// only when the root is called "Root".
Json SceneWith(const std::string& rootName, int value) {
  return Json::parse(R"({"objects": [
    {"name": ")" + rootName +
                     R"(", "tag": "Player", "position": [1, 2, 3],
     "components": [{"type": "Recorder", "fields": {"value": )" +
                     std::to_string(value) + R"(, "target": "Root/Child"}}],
     "children": [{"name": "Child", "active": false}]}
  ]})");
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine;
};

TEST_F(SceneTest, SceneFromDataWithReferencesByPath) {
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("One", SceneWith("Root", 7)));
  GameObject* root = engine.FindWithTag("Player");
  ASSERT_NE(root, nullptr);
  auto* r = root->GetComponent<Recorder>();
  EXPECT_EQ(r->value, 7);
  ASSERT_TRUE(r->target);
  EXPECT_EQ(r->target->name(), "Child");
  EXPECT_FALSE(r->target->activeSelf());
  EXPECT_EQ(root->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(engine.scenes().activeScene().name, "One");
  // Awake and OnEnable run during the load itself, while Start waits for the first frame and so
  // becomes the third entry, index 2.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Root.Awake", "Root.OnEnable"}));
  engine.Frame(kDt);
  EXPECT_EQ(Journal()[2], "Root.Start");
}

TEST_F(SceneTest, BadDataIsReportedAndTheRestLoads) {
  LogCapture log;
  Json doc = Json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "NoSuchType"}, {"type": "Recorder", "fields": {"nope": 1, "value": "x", "label": "ok"}}]},
    {"name": "B"}
  ]})");
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Bad", doc));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type \"NoSuchType\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown field Recorder.nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Recorder.value"));
  // The label comes after two bad fields of the same component and is still set, so a bad field
  // costs only itself.
  EXPECT_EQ(engine.Find("A")->GetComponent<Recorder>()->label, "ok");
  EXPECT_NE(engine.Find("B"), nullptr);
}

// A number is taken into a whole-number field cut toward zero when that lands in the field's
// range; one beyond it (a damaged or hostile file) is refused and logged, and the field keeps
// what it had.
TEST_F(SceneTest, NumbersBeyondAFieldsRangeAreRefusedAndTheFieldKeepsItsValue) {
  struct Case {
    const char* number;
    bool taken;
    int value;
  };
  // The numbers are kept as text so that they reach the parser exactly as written. -2147483648.5
  // is cut to -2147483648, the lowest int, and is taken; 2147483648 is one above the highest and
  // is refused, which leaves the field at 0.
  const Case cases[] = {{"2.9", true, 2},
                        {"-2.9", true, -2},
                        {"2147483647", true, 2147483647},
                        {"-2147483648.5", true, -2147483647 - 1},
                        {"2147483648", false, 0},
                        {"-2147483649", false, 0},
                        {"1.22222e44", false, 0},
                        {"-1e308", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // A new engine and a new log for each case, so that neither an object "A" nor an error from an
    // earlier case can satisfy the checks.
    Engine fresh;
    LogCapture log;
    const Json doc = Json::parse(std::string(R"({"objects": [{"name": "A", "components": [
      {"type": "Recorder", "fields": {"value": )") +
                                 c.number + R"(, "label": "ok"}}]}]})");
    ASSERT_TRUE(fresh.scenes().LoadSceneFromJson("Numbers", doc));
    const Recorder* r = fresh.Find("A")->GetComponent<Recorder>();
    EXPECT_EQ(r->value, c.value);
    EXPECT_EQ(r->label, "ok");
    EXPECT_EQ(log.Contains(LogLevel::Error, "out of the field's range"), !c.taken);
  }
}

TEST_F(SceneTest, ReplacingLoadKeepsOnlySurvivorsAndAdditiveKeepsTheActiveScene) {
  engine.scenes().LoadSceneFromJson("One", SceneWith("Root", 1));
  GameObject* keeper = engine.CreateGameObject("Keeper");
  engine.DontDestroyOnLoad(keeper);
  // Held as a Ref because the next load destroys the object, and a raw pointer could not tell.
  Ref<GameObject> oldRoot(engine.Find("Root"));
  engine.scenes().LoadSceneFromJson("Two", SceneWith("Root", 2));
  EXPECT_FALSE(oldRoot);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
  EXPECT_EQ(engine.Find("Root")->GetComponent<Recorder>()->value, 2);
  engine.scenes().LoadSceneFromJson("Extra", SceneWith("Other", 3), LoadSceneMode::Additive);
  EXPECT_EQ(engine.scenes().activeScene().name, "Two");
  // The two are "Two" and "Extra"; "One" went with the replacing load, and the surviving Keeper
  // does not keep it loaded.
  EXPECT_EQ(engine.scenes().loadedScenes().size(), 2u);
  EXPECT_FALSE(engine.scenes().SetActiveScene("NotLoaded"));
}

TEST_F(SceneTest, AsyncLoadWithActivationHeldStopsAtNinetyPercent) {
  // Loading both scenes from JSON first makes their names known to LoadSceneAsync, which fails for
  // a name it does not know.
  engine.scenes().LoadSceneFromJson("One", SceneWith("Root", 1));
  engine.scenes().LoadSceneFromJson("Two", SceneWith("Root", 2), LoadSceneMode::Additive);
  engine.scenes().LoadSceneFromJson("One", SceneWith("Root", 1));  // back to one scene
  auto op = engine.scenes().LoadSceneAsync("Two");
  op->SetAllowSceneActivation(false);
  auto later = engine.scenes().LoadSceneAsync("One", LoadSceneMode::Additive);
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(later->isDone());  // waits behind the held load
  EXPECT_EQ(engine.scenes().activeScene().name, "One");
  // Letting the held load go also frees the one queued behind it, so a single frame completes
  // both. "Two" ends up active because the later load is additive.
  op->SetAllowSceneActivation(true);
  engine.Frame(kDt);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(later->isDone());
  EXPECT_EQ(engine.scenes().activeScene().name, "Two");
}

TEST_F(SceneTest, SimulatedLoadTimeAndUnknownScene) {
  engine.scenes().LoadSceneFromJson("One", SceneWith("Root", 1));
  engine.scenes().SetSimulatedLoadSeconds("One", 1.0);
  auto op = engine.scenes().LoadSceneAsync("One");
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);
  // 30 frames are 0.5 s of the simulated 1 s, so progress is about half way. The 40 frames after
  // that bring the time to about 1.17 s, past the end.
  EXPECT_GT(op->progress(), 0.3f);
  EXPECT_LT(op->progress(), 0.6f);
  for (int i = 0; i < 40; ++i) engine.Frame(kDt);
  EXPECT_TRUE(op->isDone());

  LogCapture log;
  auto bad = engine.scenes().LoadSceneAsync("Nowhere");
  // A failed load still returns an operation, done and failed at once, so code that waits for
  // isDone does not wait forever.
  EXPECT_TRUE(bad->isDone());
  EXPECT_TRUE(bad->failed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not in the build list"));
}

// Content that includes itself or nests without end is refused with an error naming the document
// and the object's path; what can be built still is.
TEST(SceneContentLimitsTest, TemplateCyclesAndEndlessNestingAreRefusedByName) {
  TempFolder content;
  content.Write("templates/Self.json",
                R"({"root": {"name": "Self", "children": [{"name": "Keep"}, {"template": "Self"}]}})");
  content.Write("templates/Ping.json", R"({"root": {"name": "Ping", "children": [{"template": "Pong"}]}})");
  content.Write("templates/Pong.json", R"({"root": {"name": "Pong", "children": [{"template": "Ping"}]}})");
  std::string deep;
  // Each round opens an object and a list, and the second loop closes them in the reverse order,
  // so the text is valid JSON and is refused for its depth alone.
  for (int i = 0; i < 100000; ++i) deep += R"({"name": "N", "children": [)";
  deep += "{}";
  for (int i = 0; i < 100000; ++i) deep += "]}";
  content.Write("templates/Deep.json", R"({"root": )" + deep + "}");
  // Seventy templates, each holding the next: no cycle, but deeper than any scene needs.
  for (int i = 0; i < 70; ++i) {
    // Chain0 to Chain69 each hold the next one and Chain70 ends the row, which makes 71 objects in
    // depth against the limit of 64.
    content.Write("templates/Chain" + std::to_string(i) + ".json", R"({"root": {"name": "C)" + std::to_string(i) +
                                                                       R"(", "children": [{"template": "Chain)" +
                                                                       std::to_string(i + 1) + R"("}]}})");
  }
  content.Write("templates/Chain70.json", R"({"root": {"name": "End"}})");
  EngineOptions options;
  options.contentDir = content.Path();
  Engine engine(std::move(options));
  struct Case {
    const char* name;
    const char* error;
    bool built;  // the template's own root still comes into being
  };
  for (const Case& c :
       {Case{"Self", "template Self: object 'Self/Self': template \"Self\" includes itself (Self -> Self)", true},
        Case{"Ping", "template \"Ping\" includes itself (Ping -> Pong -> Ping)", true},
        Case{"Deep", "Deep.json nests deeper than 128 levels", false},
        Case{"Chain0", "objects nest deeper than 64 levels", true}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    GameObject* root = engine.InstantiateTemplate(c.name, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    // A document nested too deep gives no object at all, while a cycle or too many nested objects
    // cost only the child at fault and the root is still returned.
    EXPECT_EQ(root != nullptr, c.built);
  }
  EXPECT_NE(engine.Find("Self/Keep"), nullptr);
  // Another scene's template with the same name is not a cycle: two uses side by side build twice.
  Json twice = Json::parse(R"({"objects": [{"template": "Pong", "name": "A"}, {"template": "Chain69", "name": "B"}]})");
  LogCapture log;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Twice", twice));
  // Chain69 is built under the name B and holds only Chain70, whose root is called End: two
  // levels, well within the limit that Chain0 ran into.
  EXPECT_NE(engine.Find("B/End"), nullptr);
}

}  // namespace
}  // namespace tw::test
