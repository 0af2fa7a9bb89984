// OdDb3dSolid ("3DSOLID"): a solid kept whole by its modeler object; from file version 26 on
// it names its history object.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "gi/materials/OdGiMapper.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"

class OdDb3dSolidImpl : public OdDbModelerGeometryImpl {
 public:
  // Files before AC1021 keep no history id: a save to one carries it in the solid's
  // "ACAD_XREC_ROUNDTRIP" xrecord, and the load takes it back from there
  // (OdDb3dSolidHistoryRoundTrip.cpp).
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  void restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit, int version) override;

  OdDbObjectId m_historyId;
};

class OdDb3dSolid : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3dSolid);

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
  // Union 0, intersection 1, subtraction 2 with the other entity (both open for write): 5
  // without the other; see OdDbModelerGeometryImpl::booleanWith.
  OdResult booleanOper(int operation, OdDb3dSolid* other);
  // Explode (version 16) and proxy graphics draw through the modeler-geometry part.
  void drawForProxy(OdGiWorldDraw* worldDraw, int version) const override;
  OdDbObjectId historyId() const;
  // The primitives replace the model, centred on the origin as the modeler builds them.
  OdResult createBox(double x, double y, double z);
  OdResult createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  OdResult createSphere(double radius);
  OdResult createTorus(double majorRadius, double minorRadius);
  OdResult createWedge(double x, double y, double z);
  // One face or edge as an entity of its own: 5 for another kind of subentity.
  OdResult faceAsEntity(const OdDbSubentId& id, OdDbEntityPtr& entity) const;
  OdResult edgeAsEntity(const OdDbSubentId& id, OdDbEntityPtr& entity) const;

 protected:
  explicit OdDb3dSolid(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  // Write check, the draw caches dropped, the model rebuilt, the change counted.
  template <class Build>
  OdResult rebuildModel(Build build);
  OdDb3dSolidImpl* solidImpl() const {
    return static_cast<OdDb3dSolidImpl*>(OdDbObjectImpl::getImpl(this));
  }
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
};
using OdDb3dSolidPtr = OdSmartPtr<OdDb3dSolid>;
