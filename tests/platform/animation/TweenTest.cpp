// Tween curves at their key points, and tweens driven by the engine's frames.

#include <gtest/gtest.h>

#include "platform/animation/Ease.h"
#include "platform/animation/Tween.h"
#include "platform/runtime/Engine.h"

namespace tw::test {
namespace {

// Checks the easing formulas against exact values, then runs tweens inside an Engine and reads the
// transforms after a known number of frames. The tweens advance as Frame is called with a step in
// seconds, so the time passed is the frame count times 0.02. Each tween test builds its own
// Engine.
struct CurvePoint {
  EaseType ease;
  float t;
  float expected;  // from 0 to 1
};

TEST(Ease, CurvesHitTheirKeyPoints) {
  // Spring overshoots its end on the way, hence 1.051 at half time. Bounce at 0.25 is still on its
  // first arc: 7.5625 * 0.25 * 0.25 = 0.47265625.
  const CurvePoint points[] = {
      {EaseType::Linear, 0.0f, 0.0f},        {EaseType::Linear, 0.5f, 0.5f},
      {EaseType::Linear, 1.0f, 1.0f},        {EaseType::Spring, 0.0f, 0.0f},
      {EaseType::Spring, 0.5f, 1.0510158f},  {EaseType::Spring, 1.0f, 1.0f},
      {EaseType::EaseOutBounce, 0.0f, 0.0f}, {EaseType::EaseOutBounce, 0.5f, 0.765625f},
      {EaseType::EaseOutBounce, 1.0f, 1.0f}, {EaseType::EaseOutBounce, 0.25f, 0.47265625f},
      {EaseType::EaseInOutSine, 0.5f, 0.5f}, {EaseType::EaseInOutSine, 1.0f, 1.0f},
      {EaseType::EaseOutQuad, 0.5f, 0.75f},  {EaseType::EaseOutQuad, 1.0f, 1.0f},
  };
  for (const CurvePoint& p : points) {
    EXPECT_NEAR(Ease::Evaluate(p.ease, 0.0f, 1.0f, p.t), p.expected, 1e-5f)
        << "ease " << static_cast<int>(p.ease) << " at " << p.t;
  }
  // Start and end are honoured for other ranges too.
  EXPECT_NEAR(Ease::Spring(2.0f, 4.0f, 0.5f), 2.0f + 2.0f * 1.0510158f, 1e-5f);
  EXPECT_NEAR(Ease::EaseOutBounce(10.0f, 0.0f, 1.0f), 0.0f, 1e-5f);
}

TEST(Tweens, MoveAfterTheDelayAndCallBackOnceAtTheEnd) {
  Engine engine;
  GameObject* pole = engine.CreateGameObject("Pole");
  int completed = 0;
  TweenOptions options;
  options.delay = 0.5f;
  options.onComplete = [&] { ++completed; };
  Tween::Handle h = Tween::Of(engine).MoveLocal(pole->transform(), {0, 2, 0}, 1.0f, options);
  for (int i = 0; i < 20; ++i) engine.Frame(0.02);  // 0.4 s: still waiting
  EXPECT_EQ(pole->transform().localPosition(), Vector3::zero());
  for (int i = 0; i < 30; ++i) engine.Frame(0.02);  // 0.5 s into the move
  // 1.0 s in all less the 0.5 s delay is half the move, so y is near 1 of 2. At even speed a frame
  // adds 0.04, so the tolerance lets the start slip by one frame.
  EXPECT_NEAR(pole->transform().localPosition().y, 1.0f, 0.05f);
  EXPECT_TRUE(Tween::Of(engine).IsRunning(h));
  // 0.8 s more runs past the end at 1.5 s, leaving spare frames in which a repeated callback would
  // show.
  for (int i = 0; i < 40; ++i) engine.Frame(0.02);
  EXPECT_EQ(pole->transform().localPosition(), (Vector3{0, 2, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tween::Of(engine).IsRunning(h));
}

TEST(Tweens, IgnoreTimeScaleRunsWhilePausedAndScaledOnesWait) {
  Engine engine;
  GameObject* a = engine.CreateGameObject("Menu");
  GameObject* b = engine.CreateGameObject("World");
  TweenOptions unscaled;
  unscaled.ignoreTimeScale = true;
  Tween::Of(engine).ScaleTo(a->transform(), {2, 2, 2}, 0.5f, unscaled);
  Tween::Of(engine).RotateLocal(b->transform(), {0, 90, 0}, 0.5f);
  // Changed after both tweens started, so the scale must take effect on running ones. The 30
  // frames are 0.6 s unscaled, enough for a 0.5 s tween, but 0 s scaled.
  engine.time().timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) engine.Frame(0.02);
  EXPECT_EQ(a->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(b->transform().localRotation() == Quaternion::identity());
  engine.time().timeScale = 1.0f;
  for (int i = 0; i < 30; ++i) engine.Frame(0.02);
  EXPECT_NEAR(b->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST(Tweens, DestroyedTargetEndsItsTweenSilently) {
  Engine engine;
  GameObject* fish = engine.CreateGameObject("Fish");
  bool called = false;
  TweenOptions options;
  options.onComplete = [&] { called = true; };
  Tween::Of(engine).MoveLocal(fish->transform(), {5, 0, 0}, 0.2f, options);
  engine.Frame(0.02);
  engine.Destroy(fish);
  // 0.4 s is twice the tween's length, so a callback still pending would have fired by now.
  for (int i = 0; i < 20; ++i) engine.Frame(0.02);
  EXPECT_EQ(Tween::Of(engine).activeCount(), 0u);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tw::test
