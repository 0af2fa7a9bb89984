// OdDbFace: a 3D face of three or four world corners, with one invisibility bit per edge (bit i
// hides the edge from corner i to the next).
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbFaceImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_corners[4];
  OdUInt8 m_invisibleEdges = 0;
};

class OdDbFace : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFace);

  // Indices outside 0..3 throw 28 "Invalid index".
  OdGePoint3d vertexAt(int index) const;
  void setVertexAt(int index, const OdGePoint3d& point);
  bool isEdgeVisibleAt(int index) const;
  void makeEdgeVisibleAt(int index);
  void makeEdgeInvisibleAt(int index);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // Planar unless corner 3 lies off the plane of the first two edges; a face whose corners lie
  // on one line answers 147 "Degenerate geometry".
  OdResult planeOf(OdGePlane& plane) const override;

 protected:
  explicit OdDbFace(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbFaceImpl* faceImpl() const {
    return static_cast<OdDbFaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbFacePtr = OdSmartPtr<OdDbFace>;
