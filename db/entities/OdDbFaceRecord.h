// OdDbFaceRecord: a face of a polyface mesh (indices of its vertices).
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbFaceRecordImpl : public OdDbEntityImpl {
 public:
};

class OdDbFaceRecord : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFaceRecord);

 protected:
  explicit OdDbFaceRecord(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbFaceRecordPtr = OdSmartPtr<OdDbFaceRecord>;
