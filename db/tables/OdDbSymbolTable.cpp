#include "db/tables/OdDbSymbolTable.h"

#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbSymbolTable, OdDbObject, u"AcDbSymbolTable")

OdString odDbRecordNameOf(const OdDbObjectId& id) {
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString();
}

OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const {
  assertReadEnabled();
  const OdDbObjectId special = specialByName(name);
  if (!special.isNull()) return (getErasedRecord || !special.isErased()) ? special : OdDbObjectId();
  // A live record wins over an erased one of the same name.
  OdDbObjectId erasedMatch;
  for (const OdDbObjectId& id : tableImpl()->m_items) {
    if (odDbRecordNameOf(id).iCompare(name) != 0) continue;
    if (!id.isErased()) return id;
    if (erasedMatch.isNull()) erasedMatch = id;
  }
  return getErasedRecord ? erasedMatch : OdDbObjectId();
}

bool OdDbSymbolTable::has(const OdString& name) const { return !getAt(name).isNull(); }

bool OdDbSymbolTable::has(const OdDbObjectId& id) const {
  assertReadEnabled();
  if (id.isNull()) return false;
  for (const OdDbObjectId& item : tableImpl()->m_items)
    if (item == id) return true;
  for (int which = 0; which < 4; ++which)
    if (specialRecordId(Special(which)) == id) return true;
  return false;
}

OdDbObjectId OdDbSymbolTable::add(OdDbObject* record) {
  assertWriteEnabled();
  if (!record) throw OdError(eNullObjectPointer);
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  OdDbNamedRecord* named = odDbNamedRecord(record);
  if (!named) throw OdError(eWrongObjectType);
  const OdString name = named->recordName();
  OdDbObjectId id;
  if (addSpecial(record, name, id)) return id;
  id = db->addObjectWithOwner(record, selfId());
  if (id.isNull()) id = record->selfId();
  tableImpl()->m_items.push_back(id);
  tableImpl()->m_sorted = false;
  recordAdded(record, id);
  return id;
}

OdString OdDbSymbolTable::recordDxfName() const { return tableImpl()->recordDxfName(); }

std::vector<OdDbObjectId> OdDbSymbolTable::recordIds(bool skipErased) const {
  assertReadEnabled();
  std::vector<OdDbObjectId> ids;
  for (const OdDbObjectId& id : tableImpl()->m_items)
    if (!skipErased || !id.isErased()) ids.push_back(id);
  return ids;
}

OdUInt32 OdDbSymbolTable::numEntries() const { return OdUInt32(recordIds(true).size()); }
