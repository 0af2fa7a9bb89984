// OdDbFaceRecord: a face of a polyface mesh (indices of its vertices).
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"

class OdDbFaceRecordImpl : public OdDbEntityImpl {
 public:
  static OdDbFaceRecordImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbFaceRecordImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // 1-based vertex numbers of the owning mesh; negative hides the edge that starts there, 0 ends
  // the face.
  OdInt16 m_vertices[4] = {0, 0, 0, 0};
};

class OdDbFaceRecord : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFaceRecord);

  // Vertex number `index` (0 to 3) of the face.
  OdInt16 vertexAt(int index) const;
  // Vertex number `index` (0 to 3): 1-based, negative for an invisible edge, 0 for none.
  void setVertexAt(int index, OdInt16 vertexNumber);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbFaceRecord(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbFaceRecordPtr = OdSmartPtr<OdDbFaceRecord>;
