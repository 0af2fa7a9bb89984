/*
 * Builds on the elliptic cone by passing one base radius as both of its radii and by adding its
 * own kind to the type queries; it holds no data of its own.
 */
#pragma once
// A circular cone: the elliptic cone with equal radii.
#include "platform/ge/OdGeEllipCone.h"

class OdGeCone : public OdGeEllipCone {
 public:
  OdGeCone() = default;

  OdGe::EntityId type() const override { return OdGe::kCone; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCone || OdGeEllipCone::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeCone>(*this); }

  OdGeCone& set(double cosineAngle, double sineAngle, const OdGePoint3d& baseOrigin,
                double baseRadius, const OdGeVector3d& axis, const OdGeVector3d& refAxis,
                const OdGeInterval& height, double startAngle, double endAngle) {
    // The qualified name is needed because this nine-parameter set hides the base one. A
    // baseRadius of 2 goes in as both radii.
    OdGeEllipCone::set(cosineAngle, sineAngle, baseOrigin, baseRadius, baseRadius, axis, refAxis,
                       height, startAngle, endAngle);
    return *this;
  }
};
