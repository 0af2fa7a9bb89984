// OdDbMInsertBlock: a block inserted as a rectangular array.
#pragma once

#include "db/entities/OdDbBlockReference.h"

class OdDbMInsertBlockImpl : public OdDbBlockReferenceImpl {
 public:
  OdUInt16 m_columns = 1;
  OdUInt16 m_rows = 1;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
};

class OdDbMInsertBlock : public OdDbBlockReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);

 protected:
  explicit OdDbMInsertBlock(OdDbObjectImpl* impl) : OdDbBlockReference(impl) {}
};
using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;
