// OdDbPolyFaceMeshVertex: a vertex of a polyface mesh (a 3D polyline vertex's record).
#pragma once

#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbVertex.h"

// Adds nothing to its base, so code that looks for a 3D polyline vertex record, such as the
// transform of the mesh's points, finds this one too.
class OdDbPolyFaceMeshVertexImpl : public OdDb3dPolylineVertexImpl {};

// The class holds no data of its own; its state is in the record passed to the constructor.
class OdDbPolyFaceMeshVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdUInt8 vertexFlags() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // When the filer is a file, this and the R12 read also open the owning mesh for writing and
  // raise its vertex count.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbPolyFaceMeshVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPolyFaceMeshVertexPtr = OdSmartPtr<OdDbPolyFaceMeshVertex>;
