// The section geometry manager of drawings: finds the live section of a block, cuts solids,
// regions, bodies and surfaces by it (OdDbSectionCut.h) and tells on which side of a plane
// section a box lies. One instance for the process, published as a service while the modeler
// entities are registered; the database drawing context hands it to the graphics system.
#pragma once

#include "gi/section/OdGiSectionGeometry.h"

inline constexpr const OdChar* kOdGiSectionGeometryManagerService = u"OdGiSectionGeometryManager";

class OdGiSectionGeometryManagerImpl : public OdGiSectionGeometryManager {
 public:
  OdDbStub* findLiveSectionOfBlock(OdDbStub* blockId, OdDbStub*& settingsId) const override;
  OdGiDrawablePtr makeLiveSectionObject(OdRxObject* database,
                                        const std::vector<OdGePoint3d>& vertices,
                                        const OdGeVector3d& normal, std::optional<double> topHeight,
                                        std::optional<double> bottomHeight) const override;
  bool hasLiveFlag(const OdGiDrawable* drawable) const override;
  bool takesPartInSectioning(const OdGiDrawable* drawable) const override;
  OdDbStub* ownerBlockOf(OdDbStub* id) const override;
  bool cutDrawable(const OdGiDrawable* section, const OdGiDrawable* entity,
                   const OdGeMatrix3d& transform, OdGiSectionCutRecord& record) const override;
  int sideOfSectionPlanes(const OdGiDrawable* section, const OdGeExtents3d& extents) const override;
};

// The process's one manager (never released).
OdGiSectionGeometryManager* odGiSectionGeometryManager();
