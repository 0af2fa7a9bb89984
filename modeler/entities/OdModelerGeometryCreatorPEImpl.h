// The modeler module's NURBS surface extension of the creator.
#pragma once

#include "modeler/entities/OdModelerGeometryCreatorPE.h"
#include "platform/ge/OdGeTol.h"

class OdModelerGeometryCreatorPEImpl : public OdModelerGeometryCreatorPE {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreatorPEImpl);

  OdResult createModelerFromNurbs(const OdGeSurface* surface, const OdTrimLoops3d& loops3d,
                                  const OdTrimLoops2d& loops2d,
                                  const std::vector<OdGePoint3d>& poles, OdModelerGeometryPtr& out,
                                  bool validate) override;
  OdResult validateTrimmedSurface(const OdGeSurface* surface, const OdTrimLoops3d& loops3d,
                                  const OdTrimLoops2d& loops2d) override;

  OdModelerGeometryCreatorPEImpl() = default;

 private:
  // End points meet within the pair's equal-point value; a loop lies on the surface within
  // `m_distanceFactor` times its bounding box's diagonal. (The set's third value, 0.01, is
  // read by nothing.)
  OdGeTol m_tolerance{0.001, 0.001};
  double m_distanceFactor = 0.01;
};

// The instance the module attaches to the creator class.
OdModelerGeometryCreatorPEImpl& odModelerCreatorNurbsExtension();
