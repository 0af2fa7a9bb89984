// OdDbBlockTableRecord: a block: its name, its layout (model and paper space blocks) and its
// entities. Only the name and the layout so far.
#pragma once

#include "db/tables/OdDbSymbolTableRecord.h"

class OdDbBlockTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  OdDbObjectId m_layoutId;
  OdDbObjectIdArray m_entities;
};

class OdDbBlockTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord);

  // The layout the block belongs to (read check).
  OdDbObjectId getLayoutId() const;
  void setLayoutId(const OdDbObjectId& id);

 protected:
  explicit OdDbBlockTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;
