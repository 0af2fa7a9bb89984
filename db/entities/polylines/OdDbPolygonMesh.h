// OdDbPolygonMesh: an M by N mesh of vertices.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"

class OdDbPolygonMeshImpl : public OdDbEntityImpl {
 public:
  static OdDbPolygonMeshImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbPolygonMeshImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The vertices (and face records) in order, with the SEQEND that closes them.
  OdEntitySeqEndContainer m_owned;
  OdEntityContainer* entityContainer() override { return &m_owned; }
  // 0x01 closed in M, 0x20 closed in N, 0x04 smoothed; written with the mesh flag 0x10 always.
  OdUInt16 m_flags = 0x10;
  OdInt16 m_mSize = 0;
  OdInt16 m_nSize = 0;
  OdInt16 m_mDensity = 0;
  OdInt16 m_nDensity = 0;
  OdInt16 m_surfaceType = 0;  // 0 no smoothed surface
};

class OdDbPolygonMesh : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolygonMesh);

  void setMSize(OdInt16 size);
  void setNSize(OdInt16 size);
  void setMSurfaceDensity(OdInt16 density);
  void setNSurfaceDensity(OdInt16 density);
  void setSurfaceType(OdInt16 type);
  // 0x01 closed in M, 0x20 closed in N.
  void setMeshFlags(OdUInt16 flags);
  OdDbObjectId appendVertex(OdDbObject* vertex);

  // Moves the vertices.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;

  // ---- drawing and explode ----
  // One mesh primitive of the vertex grid (the smoothed surface when there is one); faces at
  // the points that complete a short last row are hidden. Nothing for a degenerate grid.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // One 3D face per grid cell; 147 "Degenerate geometry" for a degenerate grid.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbPolygonMesh(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPolygonMeshPtr = OdSmartPtr<OdDbPolygonMesh>;
