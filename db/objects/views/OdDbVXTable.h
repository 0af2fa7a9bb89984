// OdDbVXTable: the table of viewport entity headers of old drawings. Its records may have empty
// or repeated names: only the first is named ("1"), and nothing looks them up by name.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbVXTableImpl : public OdDbSymbolTableImpl {
 public:
  bool takesPartInNameCheck(const OdDbObject* /*record*/) const override { return false; }
  bool acceptsRecordClass(const OdRxClass* /*cls*/) const override { return true; }
};

class OdDbVXTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVXTable);

  // A record added to a table of exactly one record is named "1" and goes through the symbol
  // table's add with its name checks; any other is appended as it is, unnamed records too.
  OdDbObjectId addRecord(OdDbObject* record) override;

 protected:
  explicit OdDbVXTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbVXTablePtr = OdSmartPtr<OdDbVXTable>;
