// Back-face culling changes nothing a player sees: every model of the library, merged as scenery
// and drawn on its own through a mirroring placement, looks the same with the faces its closed
// meshes turn away skipped as with every face drawn, from above and from below. A part wound the
// wrong way would lose its outside and show a hole. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelLibrary.h"
#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

constexpr int kW = 160, kH = 120;
constexpr float kSpacing = 40.0f;  // world units between models, so that each is framed alone

Json Model(const std::string& name, Json position, Json scale, const char* tag) {
  return {{"name", name},
          {"tag", tag},
          {"position", std::move(position)},
          {"scale", std::move(scale)},
          {"components", Json::array({{{"type", "MeshRenderer"}, {"fields", {{"model", name}}}}})}};
}

// Pixels that differ in some channel by more than a rounding step.
int DifferentPixels(const ImageRgba& a, const ImageRgba& b) {
  int differ = 0;
  for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 8) {
        ++differ;
        break;
      }
    }
  }
  return differ;
}

TEST(FaceCullingTest, EveryModelLooksTheSameWithItsBackFacesCulled) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  const std::vector<std::string> names = ModelLibrary::Names();
  // Row 0: untagged, so merged into the scenery's batches; row 1: tagged and mirrored in x, so
  // drawn as instances whose placement turns their winding over.
  Json objects = Json::array({Json::parse(R"({"name": "Camera", "components": [
    {"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 400}}, {"type": "Skybox", "fields": {"preset": "day"}}]})")});
  for (size_t i = 0; i < names.size(); ++i) {
    objects.push_back(Model(names[i], {i * kSpacing, 0, 0}, {1, 1, 1}, "Untagged"));
    objects.push_back(Model(names[i], {i * kSpacing, 0, kSpacing}, {-1, 1.2, 1}, "Obstacle"));
  }
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Models", {{"objects", objects}}));
  engine.Frame(1.0 / 60);
  Camera* camera = Camera::Main(engine);
  ASSERT_NE(camera, nullptr);

  const Vector3 views[] = {Vector3{0.6f, 0.5f, -1.0f}.normalized(), Vector3{-0.7f, -0.4f, 0.9f}.normalized()};
  ImageRgba culled, everyFace;
  int framed = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const Bounds& bounds = ModelLibrary::Find(names[i])->bounds;
    const float distance = std::max(bounds.extents.magnitude(), 0.2f) / std::tan(25.0f * Mathf::kDeg2Rad) * 1.1f;
    for (int row = 0; row < 2; ++row) {
      const Vector3 centre = Vector3{i * kSpacing, 0, row * kSpacing} + bounds.center;
      for (const Vector3& from : views) {
        camera->transform().SetPosition(centre + from * distance);
        camera->transform().LookAt(centre);
        frames.renderer().SetBackFaceCulling(true);
        const FrameStats stats = frames.Draw(engine, culled);
        frames.renderer().SetBackFaceCulling(false);
        frames.Draw(engine, everyFace);
        ASSERT_GT(stats.meshesDrawn, 0) << names[i];
        // A few pixels may differ where two surfaces lie in one plane and the depth test picks one.
        EXPECT_LE(DifferentPixels(culled, everyFace), kW * kH / 500)
            << names[i] << (row ? " mirrored" : " merged") << ", seen from " << from.x << ", " << from.y << ", "
            << from.z;
        ++framed;
      }
    }
  }
  EXPECT_EQ(framed, static_cast<int>(names.size()) * 4);
}

}  // namespace
}  // namespace tw
