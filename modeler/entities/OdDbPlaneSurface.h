// OdDbPlaneSurface ("PLANESURFACE"): a flat surface; filed exactly as a plain surface, with no
// subclass of its own.
#pragma once

#include "modeler/entities/OdDbSurface.h"

class OdDbPlaneSurfaceImpl : public OdDbSurfaceImpl {};

class OdDbPlaneSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlaneSurface);

 protected:
  explicit OdDbPlaneSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
};
using OdDbPlaneSurfacePtr = OdSmartPtr<OdDbPlaneSurface>;
