#pragma once
// Position, rotation and scale of a game object in its parent's space, and the hierarchy.
// Part of every GameObject. World values are derived on demand and cached. Main thread only.

#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace tw {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // --- local pose ---
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkDirty();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
  }
  // Degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // --- world pose ---
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Approximate world scale (exact without skew).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // --- operations ---
  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local pose is.
  // A parent that would make a cycle is refused with an error in the log.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index`, or nullptr (with an error in the log) when out of range.
  Transform* GetChild(int index) const;
  // A descendant by name or by "a/b/c" path below this transform, inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void DetachChildren();
  const std::vector<Transform*>& children() const { return children_; }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;
  // Removes this transform from its parent's list without touching its pose.
  void Unlink();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable bool worldDirty_ = true;
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
  mutable Quaternion worldRotation_{};
};

}  // namespace tw
