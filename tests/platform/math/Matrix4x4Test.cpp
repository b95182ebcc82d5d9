/*
 * Tests for the 4x4 matrix: building transforms, inverting them, projections, camera matrices and
 * row or column access. Many checks compare two routes to the same result, such as TRS against a
 * product of its parts, or a view matrix against the inverse of the camera transform. Matrices act
 * on column vectors, so the rightmost factor in a product applies first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/math/MathTestUtil.h"

namespace tw {
namespace {

// Compares element by element with an absolute tolerance, so large entries get no extra slack. A
// tolerance of 0 asks for equal values.
bool MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int i = 0; i < 16; ++i) {
    if (Mathf::Abs(a.m[i] - b.m[i]) > tol) return false;
  }
  return true;
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
  Vector3 pos{1, 2, 3};
  Quaternion rot = Quaternion::Euler(0, 90, 0);
  Matrix4x4 m = Matrix4x4::TRS(pos, rot, {2, 2, 2});
  // right * 2 -> yawed 90 degrees is back -> offset.
  EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(Vector3::right()), {1, 2, 1}));
  EXPECT_TRUE(VecNear(m.MultiplyPoint(Vector3::right()), {1, 2, 1}));
  // Directions ignore the translation: forward doubled is (0, 0, 2), and the yaw turns it to (2,
  // 0, 0).
  EXPECT_TRUE(VecNear(m.MultiplyVector(Vector3::forward()), {2, 0, 0}));
  EXPECT_TRUE(VecNear(m.GetPosition(), pos));

  Quaternion odd = Quaternion::Euler(25, -130, 70);
  // Unequal factors, one of them negative, make a wrong order of scale and rotation show up, which
  // the uniform scale above could not.
  Vector3 scale{0.5f, 3, -2};
  Matrix4x4 general = Matrix4x4::TRS(pos, odd, scale);
  EXPECT_TRUE(MatrixNear(general, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(odd) * Matrix4x4::Scale(scale)));
  Vector3 p{4, -1, 2};
  EXPECT_TRUE(VecNear(general.MultiplyPoint3x4(p), pos + odd * Vector3::Scale(p, scale)));
  EXPECT_TRUE(VecNear(Matrix4x4::Rotate(odd).MultiplyVector(p), odd * p));
}

TEST(Matrix4x4Test, InverseRoundTripsAndSingularGivesZero) {
  Matrix4x4 m = Matrix4x4::TRS({5, -3, 2}, Quaternion::Euler(40, 10, -60), {2, 0.5f, 3});
  Matrix4x4 inv = m.inverse();
  EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::identity()));
  EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::identity()));
  Vector3 p{1, 7, -4};
  EXPECT_TRUE(VecNear(inv.MultiplyPoint(m.MultiplyPoint(p)), p));
  // Rotation and translation leave the determinant alone, so it is the product of the scales: 2 *
  // 0.5 * 3 = 3.
  EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
  EXPECT_TRUE(MatrixNear(m.transpose().transpose(), m, 0.0f));
  EXPECT_EQ(m.transpose().Get(0, 3), m.Get(3, 0));

  // A zero scale flattens y and cannot be undone. The inverse is then the zero matrix, not
  // identity, so callers can tell the case apart.
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.inverse(), Matrix4x4{});
  EXPECT_EQ(Matrix4x4{}.inverse(), Matrix4x4{});
}

TEST(Matrix4x4Test, PerspectiveMapsPlusZForwardIntoGlClipSpace) {
  const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 100;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // Depth runs from -1 at the near plane to 1 at the far plane after the divide by w.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zNear}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zFar}).z, 1.0f, 1e-4f);
  // In front of the camera means positive clip w.
  EXPECT_GT((p * Vector4{0, 0, 10, 1}).w, 0.0f);
  EXPECT_LT((p * Vector4{0, 0, -10, 1}).w, 0.0f);
  // The top edge of the vertical fov and the right edge of the wider horizontal one hit +-1.
  float halfHeight = 10 * std::tan(fov * 0.5f * Mathf::kDeg2Rad);
  // At depth 10 with a 60 degree fov the half height is about 5.77, and the aspect of 2 makes the
  // half width about 11.55.
  Vector3 corner = p.MultiplyPoint({aspect * halfHeight, halfHeight, 10});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({-aspect * halfHeight, 0, 10}).x, -1.0f, 1e-5f);
  // A zero aspect or equal near and far planes would divide by zero; identity is returned instead.
  EXPECT_EQ(Matrix4x4::Perspective(60, 0, 1, 10), Matrix4x4::identity());
  EXPECT_EQ(Matrix4x4::Perspective(60, 1, 1, 1), Matrix4x4::identity());

  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  // This is the right, bottom, near corner of the volume, so each coordinate lands on a limit of
  // clip space.
  EXPECT_TRUE(VecNear(o.MultiplyPoint({4, -2, 1}), {1, -1, -1}));
  EXPECT_TRUE(VecNear(o.MultiplyPoint({0, 0, 11}), {0, 0, 1}));
}

TEST(Matrix4x4Test, LookAtIsTheCameraTransformAndLookAtViewItsInverse) {
  Vector3 eye{3, 4, -10};
  Vector3 target{3, 4, 0};
  Matrix4x4 camera = Matrix4x4::LookAt(eye, target, Vector3::up());
  // Ten units ahead in camera space is the target, since the eye sits at z = -10 and looks along
  // +z.
  EXPECT_TRUE(VecNear(camera.MultiplyPoint({0, 0, 10}), target));
  Matrix4x4 view = Matrix4x4::LookAtView(eye, target, Vector3::up());
  EXPECT_TRUE(MatrixNear(view, camera.inverse()));
  // The target sits straight ahead; a point to the world's right stays on the right.
  EXPECT_TRUE(VecNear(view.MultiplyPoint(target), {0, 0, 10}));
  EXPECT_GT(view.MultiplyPoint(target + Vector3::right()).x, 0.0f);

  Matrix4x4 side = Matrix4x4::LookAtView({0, 0, 0}, {5, 0, 0}, Vector3::up());
  EXPECT_TRUE(VecNear(side.MultiplyPoint({5, 0, 0}), {0, 0, 5}));
  EXPECT_TRUE(VecNear(side.MultiplyPoint({0, 0, -1}), {1, 0, 0}));  // looking +x, -z is on the right
}

TEST(Matrix4x4Test, ColumnsAndRowsIgnoreBadIndices) {
  Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(m.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(m.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(m.GetColumn(4), Vector4{});
  EXPECT_EQ(m.GetRow(-1), Vector4{});
  m.SetColumn(1, {5, 6, 7, 8});
  m.SetRow(3, {0, 0, 0, 2});
  m.SetColumn(9, {9, 9, 9, 9});
  m.SetRow(-2, {9, 9, 9, 9});
  // Elements are stored column by column, so column 1 fills m[4] to m[7]. SetRow(3) then
  // overwrites m[3], m[7], m[11] and m[15], which is why the 8 is gone and the last entry is 2.
  // The calls with bad indices must leave no 9 behind.
  const float expected[16] = {1, 0, 0, 0, 5, 6, 7, 0, 0, 0, 1, 0, 1, 2, 3, 2};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected[i]) << i;
  // A point landing on w == 0 comes back undivided instead of as infinities.
  Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 10);
  EXPECT_TRUE(std::isfinite(p.MultiplyPoint({1, 1, 0}).x));
}

}  // namespace
}  // namespace tw
