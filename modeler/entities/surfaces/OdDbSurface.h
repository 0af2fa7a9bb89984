// OdDbSurface ("SURFACE"): a surface body kept whole by its modeler object, drawn with its own
// pair of isoline counts; the base of every surface kind.
#pragma once

#include <functional>
#include "db/core/entity/OdDbEntity.h"
#include "gi/materials/OdGiMapper.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"

class OdDbSurfaceImpl : public OdDbModelerGeometryImpl {
 public:
  OdUInt32 isolineDrawFlags() const override { return 16; }
  const OdModelerIsolines* isolineCounts() const override { return &m_isolineCounts; }
  // R12 and older know no surfaces: the surface gives its place to the graphics it draws.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  // A plain surface that an older file kept for a NURBS surface gives its place to one
  // (OdDbNurbSurfaceRoundTrip.h).
  void restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) override;

  // The isoline counts are 16-bit values on file.
  OdModelerIsolines m_isolineCounts{6, 6};
};

class OdDbSurface : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSurface);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // No open check and no undo record: the counts are display settings.
  OdUInt16 uIsolineCount() const;
  void setUIsolineCount(OdUInt16 count);
  OdUInt16 vIsolineCount() const;
  void setVIsolineCount(OdUInt16 count);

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
  explicit OdDbSurface(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  // The model a creation operation gives the surface (OdDbSurfaceCreation.cpp): read from the
  // stream when one is given, else made by `build`; the result of either, the surface's model
  // unchanged unless it is 0.
  OdResult setCreatedModel(OdStreamBuf* data,
                           const std::function<OdResult(OdModelerGeometryPtr&)>& build);
  // The DWG version new source records are written at: the drawing's, else the current one.
  int sourceRecordVersion() const;
  OdDbSurfaceImpl* surfaceImpl() const {
    return static_cast<OdDbSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
};
using OdDbSurfacePtr = OdSmartPtr<OdDbSurface>;
