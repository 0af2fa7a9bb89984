// OdDbBody ("BODY"): a general body of faces, wires and vertices, kept whole by its modeler object.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "gi/materials/OdGiMapper.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"

class OdDbBodyImpl : public OdDbModelerGeometryImpl {};

class OdDbBody : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBody);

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
  // One face's or edge's colour, one face's material and mapper (5 for another subentity).
  OdResult setSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color);
  OdResult subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) const;
  OdResult setSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material);
  OdResult subentityMaterial(const OdDbSubentId& id, OdDbObjectId& material) const;
  OdResult setSubentityMaterialMapper(const OdDbSubentId& id, const OdGiMapper& mapper);
  OdResult subentityMaterialMapper(const OdDbSubentId& id, OdGiMapper& mapper) const;
  // Explode (version 16) and proxy graphics draw through the modeler-geometry part.
  void drawForProxy(OdGiWorldDraw* worldDraw, int version) const override;

 protected:
  explicit OdDbBody(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbBodyImpl* bodyImpl() const {
    return static_cast<OdDbBodyImpl*>(OdDbObjectImpl::getImpl(this));
  }
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // The pieces of the model; a body that gives only itself back again is 4.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
};
using OdDbBodyPtr = OdSmartPtr<OdDbBody>;
