#pragma once
// A 4x4 float matrix, column-major: m[column * 4 + row], so m can be handed to OpenGL as is.
// Matrices act on column vectors (M * v) and compose right to left: (A * B) * v == A * (B * v).
// A default-constructed matrix is all zeros; use identity(). Plain value type.
//
// World and view space are left-handed (x right, y up, z forward). Perspective() maps view space
// with +z forward straight into OpenGL clip space (x right, y up, depth -1 at near and +1 at far):
// GL's normalised device space is itself left-handed, so no z flip is needed anywhere, and the
// view matrix is simply the inverse of the camera's transform (see LookAtView).

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace tw {

struct Matrix4x4 {
  float m[16] = {};

  // The identity matrix.
  static constexpr Matrix4x4 identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
  // Element at row, column (both 0..3; callers keep them in range).
  constexpr float Get(int row, int column) const { return m[column * 4 + row]; }
  // Element at row, column (both 0..3; callers keep them in range).
  constexpr float& At(int row, int column) { return m[column * 4 + row]; }

  // Translation, then rotation, then scale as one matrix: T * R * S (a point is scaled first).
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // Pure translation.
  static Matrix4x4 Translate(Vector3 offset);
  // Pure rotation (q assumed unit length).
  static Matrix4x4 Rotate(Quaternion q);
  // Pure scale along the axes.
  static Matrix4x4 Scale(Vector3 scale);
  // Perspective projection: vertical field of view in degrees, aspect = width / height, near and
  // far clip distances (> 0) along +z. See the note at the top for the conventions. A degenerate
  // frustum (zero fov, aspect or depth) gives identity.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  // Orthographic projection of the view-space box [left, right] x [bottom, top] x [zNear, zFar]
  // (+z forward) into OpenGL clip space; identity for an empty box.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The transform of a camera at eye looking at target (its +z towards target, +y as close to up
  // as possible): object-to-world, like TRS(eye, LookRotation(target - eye, up), one).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
  // The view matrix (world-to-camera) of that camera: the inverse of LookAt, ready for Perspective.
  static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up);

  // Column i (0..3) as a vector; other indices give zero.
  Vector4 GetColumn(int i) const;
  // Sets column i (0..3); other indices are ignored.
  void SetColumn(int i, Vector4 v);
  // Row i (0..3) as a vector; other indices give zero.
  Vector4 GetRow(int i) const;
  // Sets row i (0..3); other indices are ignored.
  void SetRow(int i, Vector4 v);
  // The translation part (column 3).
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Transforms a point with the full matrix and divides by the resulting w (projection). A point
  // that lands on w == 0 is returned undivided rather than as infinities.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Transforms a point by the affine part only (rotation, scale, translation; no divide).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Transforms a direction (no translation).
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  // Determinant.
  float determinant() const;
  // Whether the rotation-and-scale part mirrors (its determinant is negative): a triangle placed
  // through it turns its winding over.
  constexpr bool mirrors() const {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
               m[8] * (m[1] * m[6] - m[5] * m[2]) <
           0.0f;
  }
  // The inverse; the all-zero matrix when this one is singular (determinant 0 or not finite).
  Matrix4x4 inverse() const;
  // Rows and columns swapped.
  Matrix4x4 transpose() const;
};

// Matrix product: (a * b) * v == a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
// Matrix times column vector.
constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  const float* m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}
// Exact element-wise equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace tw
