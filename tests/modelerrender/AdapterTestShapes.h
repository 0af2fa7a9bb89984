// The surfaces the adapter tests wrap: a unit sphere, a unit cylinder of height 2 about the z
// axis, and a cone of half angle 30° over the unit circle with its apex at the top of its u
// range.
#pragma once

#include <memory>
#include <numbers>
#include "modeler/render/wrAnalyticSurfaces.h"

namespace rendertest {

constexpr double kPi = std::numbers::pi;

inline std::unique_ptr<wrSphere> unitSphere(double radius = 1.0) {
  return std::make_unique<wrSphere>(std::make_unique<OdGeSphere>(radius, OdGePoint3d()));
}

inline std::unique_ptr<wrCylinder> unitCylinder() {
  auto cylinder = std::make_unique<OdGeCylinder>();
  cylinder->set(1.0, OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                OdGeInterval(0.0, 2.0), -kPi, kPi);
  return std::make_unique<wrCylinder>(std::move(cylinder));
}

inline std::unique_ptr<wrCone> coneToApex() {
  auto cone = std::make_unique<OdGeCone>();
  cone->set(std::sqrt(3.0) / 2.0, 0.5, OdGePoint3d(), 1.0, OdGeVector3d::kZAxis,
            OdGeVector3d::kXAxis, OdGeInterval(0.0, 2.0), -kPi, kPi);
  return std::make_unique<wrCone>(std::move(cone));
}

}  // namespace rendertest
