// OdDbPolyFaceMesh: a mesh of vertices and face records.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"

class OdDbPolyFaceMeshImpl : public OdDbEntityImpl {
 public:
  static OdDbPolyFaceMeshImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbPolyFaceMeshImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The vertices (and face records) in order, with the SEQEND that closes them.
  OdEntitySeqEndContainer m_owned;
  OdEntityContainer* entityContainer() override { return &m_owned; }
  OdUInt16 m_flags = 0;  // written with the polyface flag 0x40 always
  OdInt16 m_surfaceType = 0;
  // Counts of the owned vertices and face records (never the file's own 71 and 72).
  OdUInt16 m_vertexCount = 0;
  OdUInt16 m_faceCount = 0;
};

class OdDbPolyFaceMesh : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh);

  OdUInt16 numVertices() const;
  OdUInt16 numFaces() const;
  // Appends a vertex; after a face record: 71 "Polyface Mesh vertex after face".
  OdDbObjectId appendVertex(OdDbObject* vertex);
  OdDbObjectId appendFaceRecord(OdDbObject* face);

  // Vertices after the first face and faces naming a vertex not before them are errors (erased
  // when fixing); a mesh without valid face is erased; the counts are set to what it owns.
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // Moves the vertices.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;

  // ---- drawing and explode ----
  // One shell of the vertices and faces; edges of negative indices hidden unless SPLFRAME is
  // on. Faces naming a vertex the mesh lacks are left out; nothing with fewer than three
  // vertices or no face.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // One 3D face per face record.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbPolyFaceMesh(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPolyFaceMeshPtr = OdSmartPtr<OdDbPolyFaceMesh>;

// A vertex or face record read from a file counts towards the polyface mesh that owns it (when
// its owner is one), so that the counts follow the owned entities whatever the file claimed.
void odDbPolyFaceMeshCountReadEntity(const OdDbEntity* subEntity, bool faceRecord);
