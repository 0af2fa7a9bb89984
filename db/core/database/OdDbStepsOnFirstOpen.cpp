// The read's closing steps that objects leave until they are first opened: each such object
// finishes its step in its open hook, so one open of each finishes them all.
#include <vector>
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObject.h"

void OdDbDatabase::finishStepsLeftForFirstOpen() {
  OdDbDatabaseImpl* database = OdDbDatabaseImpl::getImpl(this);
  // An open may leave another object's step (none does today); the list is taken until empty.
  while (!database->m_stepsLeftForFirstOpen.empty()) {
    std::vector<OdDbObjectId> left;
    left.swap(database->m_stepsLeftForFirstOpen);
    // The steps belong to the read, whose changes are not undone.
    OdDbCore::SuppressUndo quiet(database, true);
    for (const OdDbObjectId& id : left) {
      OdDbObjectPtr opened;
      id.tryOpenReferenced(opened, OdDb::kForRead, true);
    }
  }
}
