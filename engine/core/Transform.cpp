/*
 * Keeps each object's pose relative to its parent and works out world values by walking up the
 * parent chain at every call, with no cache to invalidate. World setters convert into the parent's
 * frame and store the local result. The hierarchy is held twice, as parent_ and as the parent's
 * children_, and the re-parenting code must keep both in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Vec3 Transform::Position() const {
  return parent_ ? parent_->LocalToWorld().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

// World rotation is parent * local, so the parent's inverse goes on the left to solve for local.
// Normalizing keeps rounding from building up over repeated sets.
void Transform::SetRotation(Quat q) {
  localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
}

Transform::Frame Transform::WorldFrame() const {
  const Mat4 toWorld = LocalToWorld();
  return {toWorld, toWorld.Inverse(), Rotation()};
}

Transform::Placement Transform::Place(Vec3 p, Quat q) {
  if (!parent_) return PlaceIn(nullptr, p, q);
  const Frame parentFrame = parent_->WorldFrame();
  return PlaceIn(&parentFrame, p, q);
}

// The returned pose is recomputed from the stored local values, not copied from p and q, so it
// carries the same rounding a later read would show.
Transform::Placement Transform::PlaceIn(const Frame* parentFrame, Vec3 p, Quat q) {
  localPosition_ = parentFrame ? parentFrame->toLocal.MultiplyPoint3x4(p) : p;
  localRotation_ = (parentFrame ? parentFrame->rotation.Inverse() * q : q).Normalized();
  return WorldIn(parentFrame);
}

Transform::Placement Transform::WorldIn(const Frame* parentFrame) const {
  if (!parentFrame) return {localPosition_, localRotation_};
  return {parentFrame->toWorld.MultiplyPoint3x4(localPosition_), parentFrame->rotation * localRotation_};
}

Vec3 Transform::LossyScale() const {
  return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

void Transform::Translate(Vec3 delta, Space space) {
  // A Self delta is turned by the rotation but not scaled, so its length stays in world units even
  // under a scaled parent.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat q = Quat::Euler(euler);
  // Multiplying on the right turns about the object's own axes and needs no parent; the World case
  // multiplies on the left of the world rotation.
  if (space == Space::Self)
    localRotation_ = (localRotation_ * q).Normalized();
  else
    SetRotation(q * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  // The offset from the point is turned first, then the orientation by the same q. With the point
  // at the origin, 180 degrees about Y takes (1, 0, 0) to (-1, 0, 0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 d = worldPoint - Position();
  // The test is on the squared distance, so a target within about 0.001 units gives no usable
  // direction and leaves the rotation alone.
  if (d.SqrMagnitude() > kEpsilon) SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Relies on this transform being listed in its parent's children_; the other siblings keep their
  // order.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose and the active state depend on the parent chain, so they are read before the
  // links change.
  Vec3 p = Position();
  Quat q = Rotation();
  Vec3 s = LossyScale();
  bool wasActive = owner_->ActiveInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    // These setters already convert through the new parent, so they must come after parent_ is
    // assigned.
    SetPosition(p);
    SetRotation(q);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // Undoes the new parent's scale per axis: a world scale of 6 under a parent scale of 2 gives a
    // local 3. A parent axis near zero cannot be divided by, so the world value is stored as it
    // is.
    auto div = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
    localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
  }
  owner_->OnParentChanged(wasActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index];
}

// Matches one path segment per level against direct children, taking the first child of that name
// without trying later namesakes. An empty path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->owner_->Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
  if (!parent_) return owner_->RootIndex();
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The range is taken after the removal, so with three children the last valid index is 2 and a
  // request for 9 becomes 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
