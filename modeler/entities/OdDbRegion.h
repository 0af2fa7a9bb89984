// OdDbRegion ("REGION"): a planar area bounded by loops, kept whole by its modeler object.
#pragma once

#include "db/core/OdDbEntity.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"

class OdDbRegionImpl : public OdDbModelerGeometryImpl {};

class OdDbRegion : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRegion);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The entity's audit, then its model's (Data stream is empty).
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // The modeler object (an on-demand holder when there is none), without a reference added.
  OdModelerGeometry* modelerObject() const;
  OdResult setModelerObject(const OdModelerGeometryPtr& modeler);
  OdUInt32 modelerChangeCount() const;
  // Union 0, intersection 1, subtraction 2 with the other entity (both open for write): 5
  // without the other; see OdDbModelerGeometryImpl::booleanWith.
  OdResult booleanOper(int operation, OdDbRegion* other);

 protected:
  explicit OdDbRegion(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  OdDbRegionImpl* regionImpl() const {
    return static_cast<OdDbRegionImpl*>(OdDbObjectImpl::getImpl(this));
  }
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
};
using OdDbRegionPtr = OdSmartPtr<OdDbRegion>;
