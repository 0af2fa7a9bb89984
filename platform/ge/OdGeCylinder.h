#pragma once
// A circular cylinder: the elliptic cylinder with equal radii.
#include "platform/ge/OdGeEllipCylinder.h"

class OdGeCylinder : public OdGeEllipCylinder {
 public:
  OdGeCylinder() = default;

  OdGe::EntityId type() const override { return OdGe::kCylinder; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCylinder || OdGeEllipCylinder::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeCylinder>(*this);
  }

  // A negative radius makes the normal point inward.
  OdGeCylinder& set(double radius, const OdGePoint3d& origin, const OdGeVector3d& axis,
                    const OdGeVector3d& refAxis, const OdGeInterval& height, double startAngle,
                    double endAngle) {
    OdGeEllipCylinder::set(radius, radius, origin, axis, refAxis, height, startAngle, endAngle);
    setIsOuterNormal(radius >= 0.0);
    return *this;
  }
};
