// OdDb3dPolylineVertex: a vertex of a 3D polyline. Its record (a point and a flags byte) is also
// the record of the polygon mesh and polyface mesh vertices.
#pragma once

#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/polylines/OdDbVertex.h"
#include "platform/ge/OdGePoint3d.h"

class OdDb3dPolylineVertexImpl : public OdDbEntityImpl {
 public:
  static OdDb3dPolylineVertexImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDb3dPolylineVertexImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdGePoint3d m_position;  // world coordinates
  OdUInt8 m_flags = 0;     // 0x08 fit vertex, 0x10 control vertex, 0x20 plain 3D vertex, 0x40 mesh

  // The groups after the vertex markers (shared by the three kinds that use this record).
  void writeDwgVertexFields(OdDbDwgFiler* filer) const;
  void readDwgVertexFields(OdDbDwgFiler* filer);
  void writeDxfVertexFields(OdDbDxfFiler* filer) const;
  void readDxfVertexFields(OdDbDxfFiler* filer);
  void writeDxfR12VertexFields(OdDbDxfFiler* filer) const;
  void readDxfR12VertexFields(OdDbEntity* vertex, OdDbDxfFiler* filer);
};

// The point record of a 3D polyline or mesh vertex; null for any other object.
inline const OdDb3dPolylineVertexImpl* odDb3dVertexRecord(const OdDbObject* object) {
  return object ? dynamic_cast<const OdDb3dPolylineVertexImpl*>(object->impl()) : nullptr;
}

// Vertex flag bits of the 3D polyline.
constexpr OdUInt8 kOdDb3dVertexCurveFitExtra = 0x01;
constexpr OdUInt8 kOdDb3dVertexFit = 0x08;
constexpr OdUInt8 kOdDb3dVertexControl = 0x10;

class OdDb3dPolylineVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);

  OdGePoint3d position() const;
  OdUInt8 vertexFlags() const;
  // 1 control (0x10), 2 fit (0x08), else 0; setting another kind than 0 to 2 throws 5.
  int vertexKind() const;
  void setVertexKind(int kind);
  void setPosition(const OdGePoint3d& position);
  void setVertexFlags(OdUInt8 flags);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDb3dPolylineVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDb3dPolylineVertexPtr = OdSmartPtr<OdDb3dPolylineVertex>;
