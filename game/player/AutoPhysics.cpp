/*
 * Turns each direct child into a physics body in Start and keeps handles to the bodies, so that
 * DynamicAll can later release the whole set in one call.
 */
#include "game/player/AutoPhysics.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void AutoPhysics::Start() {
  std::vector<engine::GameObject*> children;
  for (int k = 0; k < GetTransform().ChildCount(); ++k)
    children.push_back(&GetTransform().GetChild(k)->GetGameObject());
  for (engine::GameObject* child : children) {
    auto* body = child->AddComponent<engine::Rigidbody>();
    auto* collider = child->AddComponent<engine::MeshCollider>();
    collider->SetConvex(true);
    // A child without a mesh still gets a body and a collider, but no shape is assigned to it
    // here.
    if (const auto* renderer = child->GetComponent<engine::MeshRenderer>(); renderer && renderer->GetMesh()) {
      const engine::Mesh& mesh = *renderer->GetMesh();
      collider->SetMesh(mesh.positions, std::vector<int>(mesh.indices.begin(), mesh.indices.end()));
    }
    body->SetKinematic(true);
    body->SetMass(kPartMass);
    body->Sleep();
    rigidbodies.emplace_back(body);
  }
}

void AutoPhysics::DynamicAll() {
  // Later calls end here, so a pole reached through several of its parts is released once. Parts
  // destroyed since Start are skipped by their empty handles.
  if (_dynamic) return;
  _dynamic = true;
  for (const auto& handle : rigidbodies)
    if (engine::Rigidbody* body = handle.Get()) body->SetKinematic(false);
}

}  // namespace game
