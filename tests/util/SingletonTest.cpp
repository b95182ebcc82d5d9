/*
 * Checks which component Singleton reports as the instance when scenes bring in duplicates, when
 * one is destroyed and when a new scene replaces the old. Small JSON scenes or direct AddComponent
 * calls create the services, and the tests compare the pointer Instance() returns before and after
 * each change.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "util/Singleton.h"

namespace tw {
namespace {

class Service : public Singleton<Service> {
 public:
  int label = 0;
  // The base call comes first because the scenes also set dontDestroyOnLoad, a field this class
  // does not register itself.
  static void Reflect(TypeBuilder<Service>& t) {
    Singleton::Reflect(t);
    t.Field("label", &Service::label);
  }
};
TW_REGISTER_COMPONENT(Service);

Json SceneWithService(int label, bool survive) {
  return Json{
      {"objects", Json::array({Json{
                      {"name", "Holder"},
                      {"components", Json::array({Json{{"type", "Service"},
                                                       {"fields", {{"label", label}, {"dontDestroyOnLoad", survive}}}},
                                                  Json{{"type", "Quiet2"}}})}}})}};
}

// A marker without behaviour that shares each holder object with a Service, so objects can still
// be counted after one loses its service. It is registered because scenes name it by string.
class Quiet2 : public Component {};
TW_REGISTER_COMPONENT(Quiet2);

TEST(SingletonTest, LaterDuplicateLosesOnlyItsComponentAndTheFirstSurvives) {
  Engine engine;
  engine.scenes().LoadSceneFromJson("Menu", SceneWithService(1, true));
  Service* first = Service::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, 1);

  engine.scenes().LoadSceneFromJson("MainMenu", SceneWithService(2, false));
  engine.Frame(1.0 / 60);  // the duplicate's removal takes effect at the end of the frame
  EXPECT_EQ(Service::Instance(), first);
  auto holders = engine.FindObjectsOfType<Quiet2>();
  ASSERT_EQ(holders.size(), 2u);  // both objects stay; the second lost its service
  int services = 0;
  for (Quiet2* q : holders) services += q->GetComponent<Service>() ? 1 : 0;
  EXPECT_EQ(services, 1);
}

TEST(SingletonTest, DestroyingADuplicateClearsTheInstanceWhichIsFoundAgain) {
  Engine engine;
  engine.scenes().LoadSceneFromJson("Menu", SceneWithService(1, false));
  Service* first = Service::Instance();
  GameObject* other = engine.CreateGameObject("Other");
  Service* dup = other->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), first);
  engine.DestroyImmediate(dup);           // its destruction step clears the stored instance
  EXPECT_EQ(Service::Instance(), first);  // found again by search
  // Destroying the object takes its component along; with the duplicate gone too, the search has
  // nothing left to find.
  engine.DestroyImmediate(&first->gameObject());
  EXPECT_EQ(Service::Instance(), nullptr);
}

TEST(SingletonTest, SurvivingInstanceIsDetachedFromItsParent) {
  Engine engine;
  Json doc = Json::parse(R"({"objects": [{"name": "Root", "children": [
      {"name": "Child", "components": [{"type": "Service", "fields": {"dontDestroyOnLoad": true}}]}]}]})");
  engine.scenes().LoadSceneFromJson("Menu", doc);
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().parent(), nullptr);
  // The empty scene replaces Root, so the service outlives its former parent only because it was
  // detached from it.
  engine.scenes().LoadSceneFromJson("Next", Json{{"objects", Json::array()}});
  EXPECT_EQ(Service::Instance(), s);
}

}  // namespace
}  // namespace tw
