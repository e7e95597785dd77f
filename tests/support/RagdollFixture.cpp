#include "tests/support/RagdollFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

using namespace engine;

namespace testsupport {

namespace {

struct PartLayout {
  const char* name;
  const char* tag;
  int connected;  // part index, -1 for the world
  Vec3 center;    // relative to the feet, standing
  Vec3 size;
  float mass;
  float lowTwist, highTwist, swing;  // degrees
};

// Segments as boxes, joints at the top of each segment (the hip and shoulder joints at the top of the legs
// and arms). Twist is about the segment's x axis (right): a leg or arm swings forward with negative twist,
// a knee bends with positive twist.
constexpr PartLayout kParts[kRagdollPartCount] = {
    {"APR_Root", "Root", -1, {0, 1.0f, 0}, {0.36f, 0.2f, 0.22f}, 4.0f, 0, 0, 0},
    {"APR_Body", "Body", kRoot, {0, 1.38f, 0}, {0.4f, 0.5f, 0.24f}, 4.0f, -30, 30, 20},
    {"APR_Head", "Head", kBody, {0, 1.78f, 0}, {0.24f, 0.26f, 0.24f}, 2.0f, -40, 40, 40},
    {"APR_UpperRightArm", "HandR", kBody, {0.28f, 1.45f, 0}, {0.12f, 0.3f, 0.12f}, 1.2f, -120, 60, 80},
    {"APR_LowerRightArm",
     "HandR",
     kUpperRightArm,
     {0.28f, 1.15f, 0},
     {0.11f, 0.3f, 0.11f},
     1.0f,
     -120,
     5,
     20},
    {"APR_RightHand", "HandR", kLowerRightArm, {0.28f, 0.94f, 0}, {0.1f, 0.12f, 0.1f}, 0.5f, -40, 40, 30},
    {"APR_UpperLeftArm", "HandL", kBody, {-0.28f, 1.45f, 0}, {0.12f, 0.3f, 0.12f}, 1.2f, -120, 60, 80},
    {"APR_LowerLeftArm", "HandL", kUpperLeftArm, {-0.28f, 1.15f, 0}, {0.11f, 0.3f, 0.11f}, 1.0f, -120, 5, 20},
    {"APR_LeftHand", "HandL", kLowerLeftArm, {-0.28f, 0.94f, 0}, {0.1f, 0.12f, 0.1f}, 0.5f, -40, 40, 30},
    {"APR_UpperRightLeg", "FootR", kRoot, {0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, 1.5f, -100, 30, 30},
    {"APR_LowerRightLeg", "FootR", kUpperRightLeg, {0.1f, 0.3f, 0}, {0.12f, 0.4f, 0.12f}, 1.2f, -5, 130, 10},
    {"APR_RightFoot", "FootR", kLowerRightLeg, {0.1f, 0.05f, 0.04f}, {0.14f, 0.1f, 0.26f}, 1.0f, -30, 30, 20},
    {"APR_UpperLeftLeg", "FootL", kRoot, {-0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, 1.5f, -100, 30, 30},
    {"APR_LowerLeftLeg", "FootL", kUpperLeftLeg, {-0.1f, 0.3f, 0}, {0.12f, 0.4f, 0.12f}, 1.2f, -5, 130, 10},
    {"APR_LeftFoot", "FootL", kLowerLeftLeg, {-0.1f, 0.05f, 0.04f}, {0.14f, 0.1f, 0.26f}, 1.0f, -30, 30, 20},
};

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
  if (Layers::NameToLayer("Ground") != kGround) Layers::SetLayerName(kGround, "Ground");
  return kGround;
}

GameObject* BuildGround(Vec3 top, Vec3 size) {
  GameObject* ground = GameObject::Create("Ground");
  ground->SetTag("Ground");
  ground->SetLayer(GroundLayer());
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
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const PartLayout& layout = kParts[i];
    GameObject* part = GameObject::Create(layout.name, &enemy->GetTransform());
    part->SetTag(layout.tag);
    part->GetTransform().SetLocalPosition(layout.center);
    auto* body = part->AddComponent<Rigidbody>();
    body->SetMass(layout.mass);
    if (keepAwake) body->SetSleepThreshold(0);
    part->AddComponent<BoxCollider>()->SetSize(layout.size);
    auto* joint = part->AddComponent<ConfigurableJoint>();
    if (layout.connected < 0) {
      joint->SetAngularXMotion(JointMotion::Free);
      joint->SetAngularYMotion(JointMotion::Free);
      joint->SetAngularZMotion(JointMotion::Free);
    } else {
      joint->SetConnectedBody(r.bodies[layout.connected].Get());
      // The joint sits at the top of the segment; the feet hang from the ankle above their back.
      const float top = layout.size.y / 2;
      joint->SetAnchor(i == kRightFoot || i == kLeftFoot ? Vec3(0, top, -0.04f) : Vec3(0, top, 0));
      joint->SetXMotion(JointMotion::Locked);
      joint->SetYMotion(JointMotion::Locked);
      joint->SetZMotion(JointMotion::Locked);
      joint->SetAngularXMotion(JointMotion::Limited);
      joint->SetAngularYMotion(JointMotion::Limited);
      joint->SetAngularZMotion(JointMotion::Limited);
      joint->SetAngularXLimits(layout.lowTwist, layout.highTwist);
      joint->SetAngularYLimit(layout.swing);
      joint->SetAngularZLimit(layout.swing);
    }
    r.bodies[i] = body;
    r.joints[i] = joint;
  }
  // The torso's drive is its own and never switches; the hands keep theirs too.
  SetDrive(r, kBody, kCoreStrength);
  SetDrive(r, kRightHand, kLimbStrength);
  SetDrive(r, kLeftHand, kLimbStrength);
  ApplyBalancedDrives(r);
  return r;
}

void ApplyBalancedDrives(const Ragdoll& r) {
  SetDrive(r, kRoot, kBalanceStrength);
  for (int part : kSwitchedLimbs) SetDrive(r, part, kLimbStrength);
}

void ApplyRagdollDrives(const Ragdoll& r) {
  SetDrive(r, kRoot, kDriveOff);
  for (int part : kSwitchedLimbs) SetDrive(r, part, kDriveOff);
}

}  // namespace testsupport
