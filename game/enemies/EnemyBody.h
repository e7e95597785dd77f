#pragma once

#include <array>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The layout of an enemy's active-ragdoll body, the one place it is declared: the 15 parts in the order
// of the enemy object's first children (the rigid-body list `rb` of APRController and Enemy), each
// part's object name, region tag, the part its joint hangs from and how far that joint turns, and the
// 13 jointed parts in the order of APRController's part list. The builders that make bodies and every
// component that reads one take their indices, names and tags from here.
struct EnemyBody {
  // Entries of the rigid-body list.
  enum Part {
    kRoot,
    kBody,
    kHead,
    kUpperRightArm,
    kLowerRightArm,
    kRightHand,
    kUpperLeftArm,
    kLowerLeftArm,
    kLeftHand,
    kUpperRightLeg,
    kLowerRightLeg,
    kRightFoot,
    kUpperLeftLeg,
    kLowerLeftLeg,
    kLeftFoot,
    kPartCount
  };

  // Indices of APRController's part list (`APR_Parts`, `partJoints`): the parts with a driven joint.
  enum Joint {
    kRootJoint,
    kBodyJoint,
    kHeadJoint,
    kUpperRightArmJoint,
    kLowerRightArmJoint,
    kUpperLeftArmJoint,
    kLowerLeftArmJoint,
    kUpperRightLegJoint,
    kLowerRightLegJoint,
    kUpperLeftLegJoint,
    kLowerLeftLegJoint,
    kRightFootJoint,
    kLeftFootJoint,
    kJointCount
  };

  // Region tags on the parts' objects: every part of an arm or a leg carries its limb's tag.
  static constexpr const char* kRootTag = "Root";
  static constexpr const char* kBodyTag = "Body";
  static constexpr const char* kHeadTag = "Head";
  static constexpr const char* kRightArmTag = "HandR";
  static constexpr const char* kLeftArmTag = "HandL";
  static constexpr const char* kRightLegTag = "FootR";
  static constexpr const char* kLeftLegTag = "FootL";

  struct PartInfo {
    const char* name;
    const char* tag;
    int connected;  // the part the joint hangs from, -1 for the world
    // The joint's reach in degrees. Twist turns about the segment's x axis (right): a leg or an arm
    // swings forward with negative twist and a knee bends with positive twist, which is how the step
    // cycle bends them.
    float lowTwist, highTwist, swing;
  };

  static constexpr std::array<PartInfo, kPartCount> kParts = {{
      {"APR_Root", kRootTag, -1, 0, 0, 0},
      {"APR_Body", kBodyTag, kRoot, -30, 30, 20},
      {"APR_Head", kHeadTag, kBody, -40, 40, 40},
      {"APR_UpperRightArm", kRightArmTag, kBody, -120, 60, 80},
      {"APR_LowerRightArm", kRightArmTag, kUpperRightArm, -120, 5, 20},
      {"APR_RightHand", kRightArmTag, kLowerRightArm, -40, 40, 30},
      {"APR_UpperLeftArm", kLeftArmTag, kBody, -120, 60, 80},
      {"APR_LowerLeftArm", kLeftArmTag, kUpperLeftArm, -120, 5, 20},
      {"APR_LeftHand", kLeftArmTag, kLowerLeftArm, -40, 40, 30},
      {"APR_UpperRightLeg", kRightLegTag, kRoot, -100, 30, 30},
      {"APR_LowerRightLeg", kRightLegTag, kUpperRightLeg, -5, 130, 10},
      {"APR_RightFoot", kRightLegTag, kLowerRightLeg, -30, 30, 20},
      {"APR_UpperLeftLeg", kLeftLegTag, kRoot, -100, 30, 30},
      {"APR_LowerLeftLeg", kLeftLegTag, kUpperLeftLeg, -5, 130, 10},
      {"APR_LeftFoot", kLeftLegTag, kLowerLeftLeg, -30, 30, 20},
  }};

  // The part of each entry of APRController's part list.
  static constexpr std::array<Part, kJointCount> kJointParts = {
      kRoot,         kBody,         kHead,          kUpperRightArm, kLowerRightArm,
      kUpperLeftArm, kLowerLeftArm, kUpperRightLeg, kLowerRightLeg, kUpperLeftLeg,
      kLowerLeftLeg, kRightFoot,    kLeftFoot};

  static constexpr const char* Name(int part) { return kParts[static_cast<size_t>(part)].name; }
  static constexpr const char* Tag(int part) { return kParts[static_cast<size_t>(part)].tag; }
  // The feet hang from the ankle, above their back half, and grip the ground.
  static constexpr bool IsFoot(int part) { return part == kRightFoot || part == kLeftFoot; }

  // Gives `object`, the body's part `part` whose box has `size` and stands with its centre at `center`
  // above the feet, its joint: the root's free to move and turn, every other one fixed at the top of
  // its segment to `connected` (a foot at its ankle) and turning within the part's reach.
  static engine::ConfigurableJoint* AddJoint(engine::GameObject& object, int part,
                                             engine::Rigidbody* connected, engine::Vec3 size,
                                             engine::Vec3 center);
};

}  // namespace game
