// OdDbSymbolTable: the base of the ten symbol tables. It holds its records by id and finds them
// by name without regard to case; a table may hold records apart from its named ones (the
// space blocks of the block table, ByLayer and ByBlock of the linetype table).
#pragma once

#include <vector>

#include "db/core/OdDbContainers.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbSymbolTableImpl : public OdDbObjectImpl {
 public:
  // The DXF record name of the table's records.
  virtual OdString recordDxfName() const { return OdString(u"SYMBOL_TABLE_RECORD"); }

  std::vector<OdDbObjectId> m_items;  // in the order added
  bool m_sorted = true;
};

class OdDbSymbolTable : public OdDbObject, public OdDbRecordTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

  // The record of that name (caseless), or the null id (read check).
  OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
  bool has(const OdString& name) const;
  bool has(const OdDbObjectId& id) const;
  // Write check; makes the record resident with this table as owner and enters it.
  OdDbObjectId add(OdDbObject* record);
  // The DXF record name of the records ("LAYER", "LTYPE", ...).
  OdString recordDxfName() const;

  // ---- OdDbRecordTable ----
  OdDbObjectId recordId(const OdString& name, bool includeErased = false) const override {
    return getAt(name, includeErased);
  }
  bool hasRecord(const OdDbObjectId& id) const override { return has(id); }
  OdDbObjectId addRecord(OdDbObject* record) override { return add(record); }
  std::vector<OdDbObjectId> recordIds(bool skipErased = true) const override;
  OdUInt32 numEntries() const;

 protected:
  explicit OdDbSymbolTable(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  OdDbSymbolTableImpl* tableImpl() const { return static_cast<OdDbSymbolTableImpl*>(impl()); }
  // A table that holds some records apart answers them here (lookup by name) and takes them
  // in `addSpecial` (true when taken).
  virtual OdDbObjectId specialByName(const OdString& /*name*/) const { return OdDbObjectId(); }
  virtual bool addSpecial(OdDbObject* /*record*/, const OdString& /*name*/, OdDbObjectId& /*id*/) {
    return false;
  }
  // Called after a named record was added.
  virtual void recordAdded(OdDbObject* /*record*/, const OdDbObjectId& /*id*/) {}
};
using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;

// The name of a record (opened for read, erased ones included), or an empty text.
OdString odDbRecordNameOf(const OdDbObjectId& id);
