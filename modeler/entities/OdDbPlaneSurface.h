// OdDbPlaneSurface ("PLANESURFACE"): a flat surface; filed exactly as a plain surface, with no
// subclass of its own.
#pragma once

#include "modeler/entities/OdDbSurface.h"
#include "platform/ge/OdGe.h"

class OdDbPlaneSurfaceImpl : public OdDbSurfaceImpl {};

class OdDbPlaneSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlaneSurface);

  // The plane of the surface's face (144 without a model).
  OdResult planeOf(OdGePlane& plane) const override;
  OdResult planeOf(OdGePlane& plane, OdGe::Planarity& planarity) const;

 protected:
  explicit OdDbPlaneSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
};
using OdDbPlaneSurfacePtr = OdSmartPtr<OdDbPlaneSurface>;
