#include "db/tables/OdDbDictionary.h"

#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDictionary, OdDbObject, OdDbDictionaryImpl, u"AcDbDictionary")
ODDB_DEFINE_DRAWING_CLASS(OdDbDictionaryWithDefault, OdDbDictionary, OdDbDictionaryWithDefaultImpl,
                          u"AcDbDictionaryWithDefault")

OdUInt32 OdDbDictionary::numEntries() const {
  assertReadEnabled();
  return OdUInt32(dictImpl()->m_entries.size());
}

OdDbObjectId OdDbDictionary::getAt(const OdString& name) const {
  assertReadEnabled();
  for (const auto& entry : dictImpl()->m_entries)
    if (entry.first.iCompare(name) == 0) return entry.second;
  return OdDbObjectId();
}

bool OdDbDictionary::has(const OdDbObjectId& id) const {
  assertReadEnabled();
  if (id.isNull()) return false;
  for (const auto& entry : dictImpl()->m_entries)
    if (entry.second == id) return true;
  return false;
}

OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const {
  assertReadEnabled();
  for (const auto& entry : dictImpl()->m_entries)
    if (entry.second == id) return entry.first;
  return OdString();
}

OdDbObjectId OdDbDictionary::setAt(const OdString& name, OdDbObject* object) {
  assertWriteEnabled();
  if (!object) throw OdError(eNullObjectPointer);
  OdDbObjectId id = object->selfId();
  if (id.isNull()) {
    OdDbDatabase* db = hostDatabase();
    if (!db) throw OdError(eNotInDatabase);
    id = db->addObjectWithOwner(object, selfId());
  }
  auto& entries = dictImpl()->m_entries;
  for (auto& entry : entries) {
    if (entry.first.iCompare(name) == 0) {
      entry.second = id;
      return id;
    }
  }
  entries.emplace_back(name, id);
  return id;
}

OdDbObjectId OdDbDictionary::remove(const OdString& name) {
  assertWriteEnabled();
  auto& entries = dictImpl()->m_entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first.iCompare(name) == 0) {
      const OdDbObjectId id = it->second;
      entries.erase(it);
      return id;
    }
  }
  return OdDbObjectId();
}

void OdDbDictionary::setTreatElementsAsHard(bool hard) {
  assertWriteEnabled();
  dictImpl()->m_hardOwnership = hard;
}

std::vector<std::pair<OdString, OdDbObjectId>> OdDbDictionary::entries() const {
  assertReadEnabled();
  return dictImpl()->m_entries;
}

OdDbObjectId OdDbDictionaryWithDefault::defaultId() const {
  assertReadEnabled();
  return static_cast<OdDbDictionaryWithDefaultImpl*>(impl())->m_defaultId;
}

void OdDbDictionaryWithDefault::setDefaultId(const OdDbObjectId& id) {
  static_cast<OdDbDictionaryWithDefaultImpl*>(impl())->m_defaultId = id;
}
