// The objects a save decomposed into simpler ones for an older format are listed by handle in
// the root dictionary's "ACDB_RECOMPOSE_DATA" xrecord; table styles and tables ask whether they
// are among them when they read their round-trip data.
#include <algorithm>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/kernel/OdError.h"

bool OdDbDatabaseImpl::isListedInRecomposeData(const OdDbObjectId& id) const {
  if (m_rootDictionaryId.isNull()) throw OdError(eNullObjectId);
  OdDbObjectPtr root = m_rootDictionaryId.openObject(OdDb::kForRead);
  if (root.isNull()) throw OdError(eWasErased);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(root.get());
  if (!entries) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr entry =
      entries->findIdByName(OdString(u"ACDB_RECOMPOSE_DATA")).openObject(OdDb::kForRead);
  // A damaged drawing's entry of another class must not end the read of every table in it.
  OdDbXrecordPtr list = OdDbXrecord::cast(entry.get());
  if (list.isNull() || id.isNull()) return false;
  const OdUInt64 handle = id.handle();
  for (OdResBufPtr item = list->rbChain(); !item.isNull(); item = item->next()) {
    if (item->restype() != 330) continue;
    try {
      if (OdUInt64(item->getHandle()) == handle) return true;
    } catch (const OdError&) {
      // An item that holds no handle names nothing.
    }
  }
  return false;
}

void OdDbDatabaseImpl::addToRecomposeList(const OdDbObjectId& id) {
  if (id.isNull() ||
      std::find(m_recomposeList.begin(), m_recomposeList.end(), id) != m_recomposeList.end())
    return;
  m_recomposeList.push_back(id);
}
