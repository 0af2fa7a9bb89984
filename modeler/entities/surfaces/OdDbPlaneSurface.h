// OdDbPlaneSurface ("PLANESURFACE"): a flat surface; filed exactly as a plain surface, with no
// subclass of its own.
#pragma once

#include "modeler/entities/surfaces/OdDbSurface.h"
#include "platform/ge/OdGe.h"

class OdDbPlaneSurfaceImpl : public OdDbSurfaceImpl {};

class OdDbRegion;

class OdDbPlaneSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlaneSurface);

  // The plane of the surface's face (144 without a model).
  OdResult planeOf(OdGePlane& plane) const override;
  OdResult planeOf(OdGePlane& plane, OdGe::Planarity& planarity) const;
  // A copy of the region's model becomes this surface's (write check): 5 for no region or one
  // without a model, else the first failure of writing or reading the model, the surface left
  // as it was.
  OdResult createFromRegion(const OdDbRegion* region);

 protected:
  explicit OdDbPlaneSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  // One region with a copy of the surface's model.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
};
using OdDbPlaneSurfacePtr = OdSmartPtr<OdDbPlaneSurface>;
