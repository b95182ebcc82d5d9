/*
 * Builds transform and projection matrices and does the algebra on them: products, inverses,
 * determinants and point transforms. Most code addresses elements by flat index, where 0..3 is the
 * first column and 12..14 the translation. TRS starts from Rotate, and both LookAt forms take
 * their rotation from Quaternion::LookRotation, one leading to object-to-world and the other to
 * world-to-camera. inverse and determinant share the cofactor helper Adjugate. Degenerate input
 * yields a fixed matrix: identity from the projections, all zeros from inverse.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace tw {
namespace {

// The 16 cofactors of a (already transposed into the inverse's layout), by expansion in 2x2
// minors of the top and bottom row pairs.
void Adjugate(const float* m, float* inv) {
  // inv must be a different array from m, because m is still read after the first results are
  // stored. The results are not yet divided by the determinant: for a scale of (2, 4, 5), inv[0]
  // is 4 * 5 * 1 = 20 and the determinant is 40, so inverse ends with 0.5.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Building the product directly: each rotation column scaled by its axis' scale factor.
  Matrix4x4 r = Rotate(rotation);
  // Scaling whole columns amounts to R * S, so the scale acts before the rotation. Row 3 is left
  // out and keeps its 0, 0, 0, 1.
  for (int row = 0; row < 3; ++row) {
    r.m[0 + row] *= scale.x;
    r.m[4 + row] *= scale.y;
    r.m[8 + row] *= scale.z;
  }
  // The loop above never touches this column, so the position is neither scaled nor rotated.
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
  Matrix4x4 r = identity();
  r.m[12] = offset.x;
  r.m[13] = offset.y;
  r.m[14] = offset.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The same expansion as Quaternion * Vector3, written out as columns.
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  // Each line of the initializer is a column, not a row. A quarter turn about z (z = w = 0.7071)
  // has zz = wz = 1, so the first column is (0, 1, 0): x turns into y.
  return {{1.0f - (yy + zz), xy + wz, xz - wy, 0.0f,  //
           xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f,  //
           xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f,  //
           0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  return {{scale.x, 0, 0, 0, 0, scale.y, 0, 0, 0, 0, scale.z, 0, 0, 0, 0, 1}};
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  // Cotangent of half the field of view: about 1 at 90 degrees, larger as the view narrows. A zero
  // angle divides by zero and gives infinity, which the check below catches.
  float f = 1.0f / std::tan(fovDeg * Mathf::kDeg2Rad * 0.5f);
  // A zero-sized frustum has no projection; identity keeps the renderer free of infinities.
  if (!std::isfinite(f) || aspect == 0.0f || zNear == zFar) return identity();
  float depth = zFar - zNear;
  // View space looks down +z, so clip w = +z (GL's usual matrix has -z, for a -z-forward view).
  Matrix4x4 r;
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // These two terms place depth so that it is right after the divide by w. With zNear = 1 and zFar
  // = 3 they are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r.At(2, 2) = (zFar + zNear) / depth;
  r.At(2, 3) = -2.0f * zFar * zNear / depth;
  r.At(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  if (left == right || bottom == top || zNear == zFar) return identity();
  Matrix4x4 r = identity();
  r.At(0, 0) = 2.0f / (right - left);
  r.At(1, 1) = 2.0f / (top - bottom);
  r.At(2, 2) = 2.0f / (zFar - zNear);
  // The offsets centre the box on the origin after scaling. For left = 0 and right = 800, x maps
  // to x / 400 - 1, so 0 lands on -1 and 800 on 1. Swapped bounds are accepted and flip that axis.
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::one());
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
  // A rigid transform inverts exactly as transpose of the rotation and the eye moved back
  // through it, which is cheaper and more accurate than a general inverse.
  Matrix4x4 r = Rotate(Quaternion::LookRotation(target - eye, up)).transpose();
  // r holds only the transposed rotation here, so this is the eye in camera axes. Storing its
  // negation makes the eye map to the origin; with no rotation and the eye at z = -10, the world
  // origin ends up at z = 10, in front of the camera.
  Vector3 t = r.MultiplyVector(eye);
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

Vector4 Matrix4x4::GetColumn(int i) const {
  if (i < 0 || i > 3) return {};
  return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}

void Matrix4x4::SetColumn(int i, Vector4 v) {
  if (i < 0 || i > 3) return;
  m[i * 4] = v.x;
  m[i * 4 + 1] = v.y;
  m[i * 4 + 2] = v.z;
  m[i * 4 + 3] = v.w;
}

Vector4 Matrix4x4::GetRow(int i) const {
  if (i < 0 || i > 3) return {};
  // Elements of a row lie 4 apart in memory, whereas those of a column are adjacent.
  return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Matrix4x4::SetRow(int i, Vector4 v) {
  if (i < 0 || i > 3) return;
  m[i] = v.x;
  m[4 + i] = v.y;
  m[8 + i] = v.z;
  m[12 + i] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  // An affine matrix leaves w at 1, but Perspective sets it to the point's z, so a point in the
  // camera's own plane ends up here. The test is exact: a tiny w is still divided by.
  if (r.w == 0.0f) return r.xyz();
  float invW = 1.0f / r.w;
  return {r.x * invW, r.y * invW, r.z * invW};
}

float Matrix4x4::determinant() const {
  float adj[16];
  Adjugate(m, adj);
  // The first column of m times the first row of the adjugate. Only four of the sixteen cofactors
  // are used.
  return m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
}

Matrix4x4 Matrix4x4::inverse() const {
  Matrix4x4 r;
  Adjugate(m, r.m);
  // Laplace expansion along the first column reuses the cofactors already computed.
  float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
  // Must come before the division. Only an exact zero counts as singular, so a tiny determinant
  // still goes through; one that overflowed to infinity is rejected as well.
  if (det == 0.0f || !std::isfinite(det)) return {};
  float invDet = 1.0f / det;
  for (float& v : r.m) v *= invDet;
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    // The result goes into a separate matrix, so no element is overwritten before it is read. A
    // translation at m[12] moves to r.m[3].
    for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
  }
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Row of a times column of b: each result column is a applied to the matching column of b.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

// No tolerance, unlike Color's comparison: the same transform built in two ways can differ by
// rounding and compare unequal, and a matrix holding NaN does not even equal itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

}  // namespace tw
