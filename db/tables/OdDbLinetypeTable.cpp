#include "db/tables/OdDbLinetypeTable.h"

#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLinetypeTable, OdDbSymbolTable, OdDbLinetypeTableImpl,
                          u"AcDbLinetypeTable")

namespace {
OdDbLinetypeTableImpl* linetypeTableImpl(const OdDbObject* table) {
  return static_cast<OdDbLinetypeTableImpl*>(OdDbObjectImpl::getImpl(table));
}
}  // namespace

OdDbObjectId OdDbLinetypeTable::getLinetypeByBlockId() const {
  assertReadEnabled();
  return linetypeTableImpl(this)->m_byBlockId;
}

OdDbObjectId OdDbLinetypeTable::getLinetypeByLayerId() const {
  assertReadEnabled();
  return linetypeTableImpl(this)->m_byLayerId;
}

OdDbObjectId OdDbLinetypeTable::specialRecordId(Special which) const {
  if (which == kByBlock) return getLinetypeByBlockId();
  if (which == kByLayer) return getLinetypeByLayerId();
  return OdDbObjectId();
}

OdDbObjectId OdDbLinetypeTable::specialByName(const OdString& name) const {
  if (name.iCompare(u"ByBlock") == 0) return linetypeTableImpl(this)->m_byBlockId;
  if (name.iCompare(u"ByLayer") == 0) return linetypeTableImpl(this)->m_byLayerId;
  return OdDbObjectId();
}

bool OdDbLinetypeTable::addSpecial(OdDbObject* record, const OdString& name, OdDbObjectId& id) {
  OdDbLinetypeTableImpl* table = linetypeTableImpl(this);
  const bool byBlock = name.iCompare(u"ByBlock") == 0;
  const bool byLayer = name.iCompare(u"ByLayer") == 0;
  if (!byBlock && !byLayer) return false;
  OdDbObjectId& slot = byBlock ? table->m_byBlockId : table->m_byLayerId;
  if (!slot.isErased()) throw OdError_DuplicateRecordName(slot.handle());
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  id = db->addObjectWithOwner(record, selfId());
  slot = id;
  db->dbImpl()->m_caches[byBlock ? OdDbDatabaseImpl::kByBlock : OdDbDatabaseImpl::kByLayer] = id;
  return true;
}
