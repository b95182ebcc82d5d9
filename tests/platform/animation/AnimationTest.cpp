// Animator parameters driving procedural motions, the legacy clip player, and minimap markers.

#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorMotion.h"
#include "platform/animation/Minimap.h"
#include "platform/animation/MinimapMarker.h"
#include "platform/runtime/Engine.h"
#include "tests/support/RunFor.h"

namespace tw::test {
namespace {

// Checks the animation components by the transforms they leave behind. A test builds a small tree
// of objects in a bare engine, sets a parameter or plays a clip, runs simulated time and reads the
// child's local position or rotation. For motions, an Animator holds named parameters and an
// AnimatorMotion on the same object reads one to move its target. For clips, an Animation moves
// the child its clip names and calls reflected methods at event times. The minimap test runs no
// frames: the marker list must follow each change at once.
constexpr double kStep = 0.02;  // one fixed step per frame

// The engine creates the objects and components, and the raw pointers here are good only as long
// as it lives. The motion finds its parameter and its target by name, so these strings must match
// the Animator's parameter and the child.
struct Fisherman {
  Engine engine;
  GameObject* body = nullptr;
  Transform* arm = nullptr;
  Animator* animator = nullptr;
  AnimatorMotion* walk = nullptr;

  Fisherman() {
    body = engine.CreateGameObject("Fisherman");
    GameObject* armObject = engine.CreateGameObject("Arm");
    armObject->transform().SetParent(&body->transform(), false);
    arm = &armObject->transform();
    animator = body->AddComponent<Animator>();
    walk = body->AddComponent<AnimatorMotion>();
    walk->parameter = "IsWalking";
    walk->target = "Arm";
    walk->amplitude = 30.0f;
    walk->speed = 1.0f;
  }
};

TEST(AnimatorMotions, SwingWhileTheBoolIsOnAndSettleBackWhenOff) {
  Fisherman f;
  RunFor(f.engine, 0.5f, kStep);
  EXPECT_TRUE(f.arm->localRotation() == Quaternion::identity());

  // Set by name, as scene events and messages do.
  const MethodInfo* set = f.animator->type().FindMethod("SetBool", 2);
  ASSERT_NE(set, nullptr);
  set->invoke(*f.animator, {Json("IsWalking"), Json(true)});
  EXPECT_TRUE(f.animator->GetBool("IsWalking"));
  float maxAngle = 0.0f;
  // Samples each of 60 frames, 1.2 s in all, because the angle at any single moment may be
  // anywhere in the swing. The tolerance leaves room for a peak that falls between two samples.
  for (int i = 0; i < 60; ++i) {
    RunFor(f.engine, 0.02f, kStep);
    maxAngle = std::max(maxAngle, Quaternion::Angle(f.arm->localRotation(), Quaternion::identity()));
  }
  EXPECT_NEAR(maxAngle, 30.0f, 1.5f);

  f.animator->SetBool("IsWalking", false);
  RunFor(f.engine, 0.5f, kStep);
  EXPECT_LT(Quaternion::Angle(f.arm->localRotation(), Quaternion::identity()), 0.5f);
}

TEST(AnimatorMotions, FloatsScaleTheMotionAndTriggersPlayOneCycle) {
  Fisherman f;
  f.walk->parameter = "Blend";
  f.walk->mode = MotionMode::Bob;
  f.walk->amplitude = 1.0f;
  f.walk->axis = Vector3::up();
  // The float acts as a weight on the amplitude: 0.25 x 1.0 gives a highest point of 0.25.
  f.animator->SetFloat("Blend", 0.25f);
  float high = 0.0f;
  for (int i = 0; i < 60; ++i) {
    RunFor(f.engine, 0.02f, kStep);
    high = std::max(high, f.arm->localPosition().y);
  }
  EXPECT_NEAR(high, 0.25f, 0.02f);

  // The same motion is switched to a trigger, which it consumes as it starts. The weight then
  // rises and is back at exactly 0 within the next 2 s, with nothing having to switch it off.
  f.walk->parameter = "IsCasting";
  f.walk->mode = MotionMode::Swing;
  f.animator->SetTrigger("IsCasting");
  RunFor(f.engine, 0.1f, kStep);
  EXPECT_FALSE(f.animator->GetTrigger("IsCasting"));  // consumed by the motion
  EXPECT_GT(f.walk->weight(), 0.0f);
  RunFor(f.engine, 2.0f, kStep);
  EXPECT_FLOAT_EQ(f.walk->weight(), 0.0f);
  f.animator->SetTrigger("IsCasting");
  // No frame runs between the set and the reset, so it is the reset and not the motion that clears
  // the trigger.
  f.animator->ResetTrigger("IsCasting");
  EXPECT_FALSE(f.animator->GetTrigger("IsCasting"));
}

TEST(LegacyAnimation, PlaysClipsBetweenKeysAndCrossFades) {
  Engine engine;
  GameObject* boat = engine.CreateGameObject("Boat");
  GameObject* pole = engine.CreateGameObject("Pole");
  pole->transform().SetParent(&boat->transform(), false);
  auto* anim = boat->AddComponent<Animation>();
  // Two keys span the 1 s length, so at 0.5 s the pole is halfway, at y = 1. PoleDown has a single
  // key and so holds one pose.
  anim->clips.push_back(
      AnimationClipData{"PoleUp", "Pole", 1.0f, {{0, 0, 0}, {0, 2, 0}}, {{0, 0, 0}, {-60, 0, 0}}, false, {}});
  anim->clips.push_back(AnimationClipData{"PoleDown", "Pole", 1.0f, {{0, 0, 0}}, {{0, 0, 0}}, false, {}});
  engine.Frame(0.02);

  EXPECT_FALSE(anim->Play("Missing"));
  ASSERT_TRUE(anim->Play("PoleUp"));
  RunFor(engine, 0.5f, kStep);
  EXPECT_TRUE(anim->IsPlaying("PoleUp"));
  EXPECT_NEAR(pole->transform().localPosition().y, 1.0f, 0.03f);
  // 1.1 s in total is past the clip's end: a clip that does not loop stops and leaves its last key
  // in place.
  RunFor(engine, 0.6f, kStep);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(pole->transform().localPosition().y, 2.0f, 1e-4f);
  // Euler angles may read back as 300 instead of -60; DeltaAngle brings both to the same signed
  // value.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, pole->transform().localEulerAngles().x), -60.0f, 0.1f);

  // Fades from the pose PoleUp left, y = 2, to y = 0 over 0.4 s, so 0.2 s gives about 1.
  ASSERT_TRUE(anim->CrossFade("PoleDown", 0.4f));
  RunFor(engine, 0.2f, kStep);
  EXPECT_NEAR(pole->transform().localPosition().y, 1.0f, 0.06f);  // halfway through the fade
  RunFor(engine, 1.0f, kStep);
  EXPECT_NEAR(pole->transform().localPosition().y, 0.0f, 1e-4f);
}

// Counts the calls a clip's events make on its object.
class CueCounter : public Component {
 public:
  int cues = 0;
  int ends = 0;
  void Cue() { ++cues; }
  void End() { ++ends; }
  // Clip events name their method as text, so a method has to be listed here before an event can
  // reach it.
  static void Reflect(TypeBuilder<CueCounter>& t) { t.Method("Cue", &CueCounter::Cue).Method("End", &CueCounter::End); }
};
TW_REGISTER_COMPONENT(CueCounter);

TEST(LegacyAnimation, EventsCallTheObjectOncePerPassAndEachLoop) {
  Engine engine;
  GameObject* rig = engine.CreateGameObject("Rig");
  auto* counter = rig->AddComponent<CueCounter>();
  auto* anim = rig->AddComponent<Animation>();
  // One event lies midway and one exactly at the clip's length, where a test for times strictly
  // before the end would miss it.
  AnimationClipData once{"Intro", "", 1.0f, {{0, 0, 0}, {0, 5, 0}}, {}, false, {{0.5f, "Cue"}, {1.0f, "End"}}};
  AnimationClipData looping{"Idle", "", 0.4f, {{0, 0, 0}}, {}, true, {{0.1f, "Cue"}}};
  anim->clips = {once, looping};
  ASSERT_TRUE(anim->Play("Intro"));
  RunFor(engine, 0.4f, kStep);
  EXPECT_EQ(counter->cues, 0);
  RunFor(engine, 0.2f, kStep);
  EXPECT_EQ(counter->cues, 1);
  RunFor(engine, 2.0f, kStep);
  EXPECT_EQ(counter->cues, 1) << "a clip played through calls each event once";
  EXPECT_EQ(counter->ends, 1) << "an event at the very end still fires";

  // Drops the count left by Intro. The looping clip is 0.4 s long, so its cue at 0.1 comes again
  // at 0.5 and 0.9, and the next at 1.3 lies past the run.
  counter->cues = 0;
  ASSERT_TRUE(anim->Play("Idle"));
  RunFor(engine, 1.0f, kStep);  // passes 0.1, 0.5 and 0.9
  EXPECT_EQ(counter->cues, 3);
}

TEST(Minimap, ListsOnlyVisibleMarkersWithTheirPositions) {
  Engine engine;
  GameObject* boat = engine.CreateGameObject("Boat");
  boat->transform().SetPosition({3, 0, 4});
  auto* boatMarker = boat->AddComponent<MinimapMarker>();
  boatMarker->icon = "boat";
  GameObject* fish = engine.CreateGameObject("Fish");
  auto* fishMarker = fish->AddComponent<MinimapMarker>();
  fishMarker->icon = "fish";
  Minimap& map = Minimap::Of(engine);
  ASSERT_EQ(map.Markers().size(), 2u);
  EXPECT_EQ(map.Markers()[0].icon, "boat");
  EXPECT_EQ(map.Markers()[0].position, (Vector3{3, 0, 4}));

  // Three ways to leave the map are tried in turn: an inactive object, a disabled component and
  // Show(false). The fish is restored after each of its turns, so that each way is tested alone.
  fish->SetActive(false);
  ASSERT_EQ(map.Markers().size(), 1u);
  fish->SetActive(true);
  fishMarker->SetEnabled(false);
  ASSERT_EQ(map.Markers().size(), 1u);
  fishMarker->SetEnabled(true);
  boatMarker->Show(false);
  ASSERT_EQ(map.Markers().size(), 1u);
  EXPECT_EQ(map.Markers()[0].icon, "fish");
  // The boat is still hidden by Show(false), so removing the fish empties the list. fishMarker
  // must not be used after this.
  engine.DestroyImmediate(fish);
  EXPECT_TRUE(map.Markers().empty());
}

}  // namespace
}  // namespace tw::test
