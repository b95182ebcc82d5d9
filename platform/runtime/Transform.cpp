/*
 * Keeps the local pose as the source from which world position, rotation and matrix are derived
 * along the parent chain. World setters convert their argument into the parent's space and end in
 * the local setters, whose MarkDirty call invalidates the cached world values of the whole
 * subtree. The next read that needs them recomputes them through UpdateWorld. Parent pointer and
 * child list mirror each other, so re-parenting changes both before it marks the subtree dirty.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"

namespace tw {

void Transform::MarkDirty() {
  // Only a leaf that is already dirty can stop here; with children the walk goes on, as their
  // world values depend on this pose too.
  if (worldDirty_ && children_.empty()) return;
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // Asking the parent first refreshes its own cache, so a stale chain is recomputed from the
    // root down. The parent stands on the left because a point passes through the local matrix
    // before the parent's.
    localToWorld_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = parent_->rotation() * localRotation_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  const Matrix4x4& m = localToWorldMatrix();
  // Elements 12 to 14 hold the translation, which is where the local origin lands in the world.
  return Vector3{m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  // A per-axis product up the chain that ignores rotation: local scale 3 under a parent of scale 2
  // gives 6.
  return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::Translate(Vector3 delta, Space space) {
  if (space == Space::World) {
    SetPosition(position() + delta);
  } else {
    // The delta is rotated into world axes but not scaled, so a length of 1 stays 1 world unit
    // under a scaled parent.
    SetPosition(position() + TransformDirection(delta));
  }
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // The offset from the pivot is rotated and added back; the same turn then goes to the
  // orientation, so the object keeps the same side towards the point.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Unlink() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walking up from the new parent must not meet this transform, or the parent loops here would
  // never end. A null parent skips the walk.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      Log::Error("Can't parent '" + owner_.name() + "' under its own descendant");
      return;
    }
  }
  // The world pose has to be read before Unlink, while the old parent still defines it.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Unlink();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    worldDirty_ = true;
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = Quaternion::Inverse(parent_->rotation()) * worldRot;
      Vector3 ps = parent_->lossyScale();
      // World scale 6 under a parent of scale 2 becomes local 3. An axis on which the parent's
      // scale is 0 gets 0 instead of a division by zero.
      localScale_ = Vector3{ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  // Active state is inherited, so the owner takes it from the new parent; a root counts as having
  // an active one.
  owner_.RefreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child out of bounds: '" + owner_.name() + "' has " + std::to_string(childCount()) +
               " children, index " + std::to_string(index));
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Each path part is matched against direct children only, and the first of that name is taken
// without trying later namesakes. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_.name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the size counts only the other siblings: among three children, 1
  // << 30 becomes 2, the last place.
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::DetachChildren() {
  // SetParent removes each child from children_, so the loop needs a copy to iterate over.
  auto copy = children_;
  for (Transform* child : copy) child->SetParent(nullptr, true);
}

}  // namespace tw
