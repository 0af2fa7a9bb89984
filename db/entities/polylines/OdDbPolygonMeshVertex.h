// OdDbPolygonMeshVertex: a vertex of a polygon mesh (a 3D polyline vertex's record; new vertices
// carry the mesh flag 0x40).
#pragma once

#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbVertex.h"

// Adds no fields of its own, which is why the vertex methods can work through the base record
// type.
class OdDbPolygonMeshVertexImpl : public OdDb3dPolylineVertexImpl {
 public:
  // The flags belong to the base class, so they are set in the body after the base constructor has
  // run, replacing its value.
  OdDbPolygonMeshVertexImpl() { m_flags = 0x40; }
};

class OdDbPolygonMeshVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);

  OdGePoint3d position() const;
  OdUInt8 vertexFlags() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  // Protected, so outside code cannot construct a vertex directly; the befriended template can.
  explicit OdDbPolygonMeshVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPolygonMeshVertexPtr = OdSmartPtr<OdDbPolygonMeshVertex>;
