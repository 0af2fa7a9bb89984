// The database's list of objects that a save conversion changed in memory.
#include <algorithm>
#include "db/core/database/OdDbDatabaseImpl.h"

void OdDbDatabaseImpl::noteObjectChangedForSave(const OdDbObjectId& id) {
  if (id.isNull()) return;
  if (std::find(m_objectsChangedForSave.begin(), m_objectsChangedForSave.end(), id) !=
      m_objectsChangedForSave.end())
    return;
  m_objectsChangedForSave.push_back(id);
}
