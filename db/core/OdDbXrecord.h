// OdDbXrecord: a record of arbitrary group-coded data kept in a dictionary. Only the record and
// its data chain so far.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"
#include "db/core/OdResBuf.h"

class OdDbXrecordImpl : public OdDbObjectImpl {
 public:
  OdResBufPtr m_data;
  OdInt16 m_mergeStyle = 1;
};

class OdDbXrecord : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbXrecord);

 protected:
  explicit OdDbXrecord(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;
