#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent, and the object's place in the
// hierarchy. World values are derived from the parent chain on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }

  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q) { Place(p, q); }
  // The world pose, as Position() and Rotation() give it.
  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  // The world frame children's world poses derive from.
  struct Frame {
    Mat4 toWorld;
    Mat4 toLocal;
    Quat rotation;
  };
  Frame WorldFrame() const;
  // Sets the world position and rotation and returns them as Position() and Rotation() now give them
  // (rounded through the parent's frame), walking the parent chain once for all of it.
  Placement Place(Vec3 p, Quat q);
  // As Place and as Position() with Rotation(), from the parent's current WorldFrame() (null for a root),
  // for passes over many siblings that share one parent's frame.
  Placement PlaceIn(const Frame* parentFrame, Vec3 p, Quat q);
  Placement WorldIn(const Frame* parentFrame) const;
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  // The product of the scales up the chain (exact without rotated non-uniform parents).
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return LocalToWorld().MultiplyVector(v); }
  Vec3 InverseTransformVector(Vec3 v) const { return WorldToLocal().MultiplyVector(v); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::Up());

  Transform* Parent() const { return parent_; }
  // Re-parents this transform; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // Room for `more` children beyond the room it has, for a parent that takes children in play: several
  // callers each asking for their own add up.
  void ReserveMoreChildren(size_t more) { children_.reserve(children_.capacity() + more); }
  // Finds a descendant by name or by a "a/b/c" path of names, inactive ones included.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
