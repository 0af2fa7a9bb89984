// OdDbViewportTable: the symbol table of the viewport configurations ("*Active" first).
#pragma once

#include "db/tables/OdDbAbstractViewTable.h"
#include "db/tables/OdDbSymbolTable.h"

class OdDbViewportTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"VPORT"); }
  // Every tiled viewport of the model-space configuration is named "*Active": the table holds
  // several records of one name.
  bool takesPartInNameCheck(const OdDbObject* /*record*/) const override { return false; }
};

class OdDbViewportTable : public OdDbAbstractViewTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTable);

  // The record named "*Active", or the null id.
  OdDbObjectId activeRecordId() const { return getAt(OdString(u"*Active")); }

 protected:
  explicit OdDbViewportTable(OdDbObjectImpl* impl) : OdDbAbstractViewTable(impl) {}
};
using OdDbViewportTablePtr = OdSmartPtr<OdDbViewportTable>;
