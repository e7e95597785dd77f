#include "engine/physics/JointConstraint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
// Limit rows switch on this close to a limit, asking only not to pass it in the coming step, so that a
// moving body stops at the limit instead of bouncing off it.
constexpr btScalar kLinearMargin = 0.01f;
constexpr btScalar kAngularMargin = 0.05f;

bool Drives(const JointDrive& d) {
  return (d.positionSpring > 0 || d.positionDamper > 0) && d.maximumForce > 0;
}

// Whether the angle of a rotation, 2·atan2(a, w) about one axis (or a share |a|/|v| of a rotation vector's
// angle 2·atan2(|v|, w)), is certainly far enough inside [low, high] for no limit row: for w > 0 the angle
// is at most 2|a|/w either way (a and w may share any positive factor), and the bound is asked to clear the
// margins with room to spare for rounding. Most of the time joints are well inside their limits, and this
// spares working out the angle.
bool WellInside(btScalar a, btScalar w, btScalar low, btScalar high) {
  const btScalar room = std::min(-low, high) - kAngularMargin;
  return w > 0 && room > btScalar(1e-3) && 2.0002f * btFabs(a) < w * (room - btScalar(1e-4));
}

btScalar WrapAngle(btScalar a) {
  while (a > SIMD_PI) a -= SIMD_2_PI;
  while (a <= -SIMD_PI) a += SIMD_2_PI;
  return a;
}
}  // namespace

JointConstraint::JointConstraint(btRigidBody& a, btRigidBody& b, const JointSettings& settings)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, a, b), settings_(settings) {
  setUserConstraintType(kUserType);
}

JointConstraint::JointConstraint(btRigidBody& a, const JointSettings& settings)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, a), settings_(settings) {
  setUserConstraintType(kUserType);
}

void JointConstraint::AddLimitRows(int axis, bool angular, btScalar value, btScalar low, btScalar high) {
  const btScalar margin = angular ? kAngularMargin : kLinearMargin;
  if (value < low + margin)
    AddRow((angular ? kAngular : kLinear) + axis, axis, angular, Kind::LowerLimit, low - value);
  if (value > high - margin)
    AddRow((angular ? kAngularUpper : kLinearUpper) + axis, axis, angular, Kind::UpperLimit, high - value);
}

int JointConstraint::Plan() {
  rowCount_ = 0;
  const JointSettings& s = settings_;
  const btTransform ta = m_rbA.getCenterOfMassTransform() * s.frameA;
  const btTransform tb = m_rbB.getCenterOfMassTransform() * s.frameB;
  relA_ = ta.getOrigin() - m_rbA.getCenterOfMassPosition();
  relB_ = tb.getOrigin() - m_rbB.getCenterOfMassPosition();
  const btMatrix3x3& basis = tb.getBasis();
  for (int i = 0; i < 3; ++i) axes_[i] = basis.getColumn(i);

  btVector3 offset = ta.getOrigin() - tb.getOrigin();
  for (int i = 0; i < 3; ++i) {
    btScalar d = offset.dot(axes_[i]);
    if (s.linear[i] == JointMotion::Locked)
      AddRow(kLinear + i, i, false, Kind::Rigid, -d);
    else if (s.linear[i] == JointMotion::Limited)
      AddLimitRows(i, false, d, -s.linearLimit, s.linearLimit);
  }

  // The rotations and angles below cost more than all the rest: each is worked out only for the rows
  // that use it.
  const auto anyAngular = [&](JointMotion motion) {
    return std::find(std::begin(s.angular), std::end(s.angular), motion) != std::end(s.angular);
  };
  const bool locked = anyAngular(JointMotion::Locked);
  const bool twistLimited = s.angular[0] == JointMotion::Limited;
  const bool swingLimited = s.angular[1] == JointMotion::Limited || s.angular[2] == JointMotion::Limited;
  const bool drives = Drives(s.twistDrive) || Drives(s.swingDrive);
  if (!locked && !twistLimited && !swingLimited && !drives) return rowCount_;
  const btQuaternion qa = ta.getRotation();
  const btQuaternion qb = tb.getRotation();
  const btVector3 toFrameB = locked ? bt::RotationVector(qb * qa.inverse()) : btVector3(0, 0, 0);
  const btScalar low[3] = {s.lowTwist, -s.swingY, -s.swingZ};
  const btScalar high[3] = {s.highTwist, s.swingY, s.swingZ};
  btScalar value[3] = {0, 0, 0};
  bool inside[3] = {false, false, false};  // certainly, with no need for the angle
  if (twistLimited || swingLimited) {
    btQuaternion relative = qb.inverse() * qa;
    if (relative.w() < 0) relative = -relative;
    inside[0] = twistLimited && WellInside(relative.x(), relative.w(), low[0], high[0]);
    if (twistLimited && !inside[0]) value[0] = WrapAngle(2 * btAtan2(relative.x(), relative.w()));
    if (swingLimited) {
      // The swing, the relative rotation without its twist, is (0, (y·w − z·x)/n, (z·w + y·x)/n, n) with
      // n² = x² + w²: its bound needs neither the square root nor the swing itself.
      const btScalar x = relative.x(), y = relative.y(), z = relative.z(), w = relative.w();
      const btScalar n2 = x * x + w * w;
      inside[1] = s.angular[1] != JointMotion::Limited || WellInside(y * w - z * x, n2, low[1], high[1]);
      inside[2] = s.angular[2] != JointMotion::Limited || WellInside(z * w + y * x, n2, low[2], high[2]);
      if (!inside[1] || !inside[2]) {
        btQuaternion twistRotation(x, 0, 0, w);
        if (twistRotation.length2() < btScalar(1e-12))
          twistRotation = btQuaternion::getIdentity();
        else
          twistRotation.normalize();
        const btVector3 swing = bt::RotationVector(relative * twistRotation.inverse());
        value[1] = swing.y();
        value[2] = swing.z();
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (s.angular[i] == JointMotion::Locked)
      AddRow(kAngular + i, i, true, Kind::Rigid, toFrameB.dot(axes_[i]));
    else if (s.angular[i] == JointMotion::Limited && !inside[i])
      AddLimitRows(i, true, value[i], low[i], high[i]);
  }
  if (!drives) return rowCount_;

  const btVector3 toTarget = bt::RotationVector(qb * s.target * qa.inverse());
  for (int i = 0; i < 3; ++i)
    if (Drives(i == 0 ? s.twistDrive : s.swingDrive))
      AddRow(kDrive + i, i, true, Kind::Soft, toTarget.dot(axes_[i]));
  return rowCount_;
}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = Plan();
  info->nub = 0;
}

void JointConstraint::getInfo2(btConstraintInfo2* info) {
  const StepTerms step(info->fps, info->erp);
  for (int j = 0; j < rowCount_; ++j) {
    const RowValues v = Values(j, step);
    const int s = j * info->rowskip;
    for (int k = 0; k < 3; ++k) {
      info->m_J1angularAxis[s + k] = v.angularA[k];
      if (info->m_J2angularAxis) info->m_J2angularAxis[s + k] = v.angularB[k];
      if (!rows_[static_cast<size_t>(j)].angular) {
        info->m_J1linearAxis[s + k] = v.linearA[k];
        if (info->m_J2linearAxis) info->m_J2linearAxis[s + k] = v.linearB[k];
      }
    }
    info->cfm[s] = 0;
    info->m_constraintError[s] = v.error;
    info->m_lowerLimit[s] = v.lower;
    info->m_upperLimit[s] = v.upper;
  }
}

}  // namespace engine
