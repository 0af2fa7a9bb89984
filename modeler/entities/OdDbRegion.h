// OdDbRegion ("REGION"): a planar area bounded by loops, kept whole by its modeler object.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "gi/materials/OdGiMapper.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "platform/ge/OdGe.h"

class OdDbRegionImpl : public OdDbModelerGeometryImpl {
 public:
  bool displaysAllEdges() const override { return false; }
};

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
  // Appends a new region for each closed planar loop the curve entities form (given head to
  // tail; see OdModelerGeometryCreator::createRegionsFromCurves): 0, also for no curves; 10
  // without a modeler; the creator's code when a loop gives no region, nothing appended then.
  static OdResult makeRegionsFromCurves(const OdRxObjectPtrArray& curves,
                                        OdRxObjectPtrArray& regions);
  // The changes of the model, counted without a read check.
  OdUInt32 modelerChangeCount() const;
  // One face's or edge's colour, one face's material and mapper (5 for another subentity).
  OdResult setSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color);
  OdResult subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) const;
  OdResult setSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material);
  OdResult subentityMaterial(const OdDbSubentId& id, OdDbObjectId& material) const;
  OdResult setSubentityMaterialMapper(const OdDbSubentId& id, const OdGiMapper& mapper);
  OdResult subentityMaterialMapper(const OdDbSubentId& id, OdGiMapper& mapper) const;
  // Explode (version 16) and proxy graphics draw through the modeler-geometry part.
  void drawForProxy(OdGiWorldDraw* worldDraw, int version) const override;

  // The region is planar: its plane is its first face's (144 without a model).
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;
  OdResult planeOf(OdGePlane& plane, OdGe::Planarity& planarity) const;
  // (0, 0, 1) and the error when the region has no plane.
  OdResult getNormal(OdGeVector3d& normal) const;
  // Union (0), intersection (1) or subtraction (2) with another region, which gives its model
  // up; 5 without one.
  OdResult booleanOper(int operation, OdDbRegion* other);
  // The summed lengths of the region's edges.
  OdResult getPerimeter(double& perimeter) const;

 protected:
  explicit OdDbRegion(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbRegionImpl* regionImpl() const {
    return static_cast<OdDbRegionImpl*>(OdDbObjectImpl::getImpl(this));
  }
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  OdResult intersectWithADefault(const OdDbEntity* other, OdDb::Intersect type,
                                 const OdGePlane& projectionPlane, OdGePoint3dArray& points,
                                 OdGsMarker thisMarker, OdGsMarker otherMarker) const override;
  OdResult intersectWithBDefault(const OdDbEntity* other, OdDb::Intersect type,
                                 OdGePoint3dArray& points, OdGsMarker thisMarker,
                                 OdGsMarker otherMarker) const override;
};
using OdDbRegionPtr = OdSmartPtr<OdDbRegion>;
