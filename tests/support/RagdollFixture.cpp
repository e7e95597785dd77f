/*
 * Builds a jointed humanoid and a ground box for physics tests, and switches the humanoid between
 * stiff and limp by rewriting joint drive springs. The builder fills the body and joint handles
 * part by part, then sets the drives. Both presets write the same twelve joints, so either can
 * follow the other in any order.
 */
#include "tests/support/RagdollFixture.h"

#include "content/prefabs/EnemyPrefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

using namespace engine;

namespace testsupport {

namespace {

using game::EnemyBody;
using game::EnemyPrefab;

JointDrive Drive(float spring) {
  return JointDrive{spring, 0, std::numeric_limits<float>::infinity()};
}

void SetDrive(const Ragdoll& r, int part, float spring) {
  r.Joint(part).SetAngularXDrive(Drive(spring));
  r.Joint(part).SetAngularYZDrive(Drive(spring));
}

// The parts the presets switch: the root, the head, the arms (not the hands) and the legs with the feet.
constexpr int kSwitchedLimbs[] = {kHead,         kUpperRightArm, kLowerRightArm, kUpperLeftArm,
                                  kLowerLeftArm, kUpperRightLeg, kLowerRightLeg, kUpperLeftLeg,
                                  kLowerLeftLeg, kRightFoot,     kLeftFoot};

}  // namespace

// Turning about the vertical does not count: a yawed but upright pelvis gives 0, one lying on its
// side gives 90.
float Ragdoll::Tilt() const {
  return Vec3::Angle(Body(kRoot).Rotation() * Vec3::Up(), Vec3::Up());
}

float Ragdoll::TotalMass() const {
  float sum = 0;
  for (auto& b : bodies) sum += b->Mass();
  return sum;
}

int GroundLayer() {
  constexpr int kGround = 8;
  // Checking the name first means later calls don't register it again.
  if (Layers::NameToLayer("Ground") != kGround) Layers::SetLayerName(kGround, "Ground");
  return kGround;
}

GameObject* BuildGround(Vec3 top, Vec3 size) {
  GameObject* ground = GameObject::Create("Ground");
  ground->SetTag("Ground");
  ground->SetLayer(GroundLayer());
  // The box is centred on its object, so it sits half its height below `top`: with top y 0 and
  // height 1 the centre is at -0.5.
  ground->GetTransform().SetPosition(top - Vec3(0, size.y / 2, 0));
  ground->AddComponent<BoxCollider>()->SetSize(size);
  return ground;
}

Ragdoll BuildRagdoll(Vec3 feet, float yawDegrees, bool keepAwake) {
  Ragdoll r;
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->SetTag("Enemy");
  enemy->GetTransform().SetPosition(feet);
  enemy->GetTransform().SetRotation(Quat::Euler(0, yawDegrees, 0));
  r.object = enemy;
  for (int i = 0; i < kPartCount; ++i) {
    const EnemyBody::PartInfo& info = EnemyBody::kParts[static_cast<size_t>(i)];
    const EnemyPrefab::PartShape& shape = EnemyPrefab::Shape(i);
    GameObject* part = GameObject::Create(info.name, &enemy->GetTransform());
    part->SetTag(info.tag);
    part->GetTransform().SetLocalPosition(shape.center);
    auto* body = part->AddComponent<Rigidbody>();
    body->SetMass(shape.mass);
    if (keepAwake) body->SetSleepThreshold(0);
    part->AddComponent<BoxCollider>()->SetSize(shape.size);
    // A part's connected body must come earlier in the part order, since its handle is read here
    // before later ones are filled. A negative index means no connected body.
    ConfigurableJoint* joint = EnemyBody::AddJoint(
        *part, i, info.connected < 0 ? nullptr : r.bodies[static_cast<size_t>(info.connected)].Get(),
        shape.size, shape.center);
    r.bodies[i] = body;
    r.joints[i] = joint;
  }
  // The torso's drive is its own and never switches; the hands keep theirs too.
  SetDrive(r, kBody, kCoreStrength);
  SetDrive(r, kRightHand, kLimbStrength);
  SetDrive(r, kLeftHand, kLimbStrength);
  // Covers the root and the eleven switched limbs, the parts not set above.
  ApplyBalancedDrives(r);
  return r;
}

void ApplyBalancedDrives(const Ragdoll& r) {
  SetDrive(r, kRoot, kBalanceStrength);
  for (int part : kSwitchedLimbs) SetDrive(r, part, kLimbStrength);
}

// The root drops from 5000 to 25 and the limbs from 500 to 25, so a faint spring remains.
void ApplyRagdollDrives(const Ragdoll& r) {
  SetDrive(r, kRoot, kDriveOff);
  for (int part : kSwitchedLimbs) SetDrive(r, part, kDriveOff);
}

}  // namespace testsupport
